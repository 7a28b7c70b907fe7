#pragma once

#include <functional>

// The system's default beep. Every beep goes through here so that tests can
// count them (and keep the test machine quiet).
namespace Beep {

void beep();

// Number of beeps since start (or since the last reset).
int count();
void resetCount();

// Tests may silence the real beep; the count still runs.
void setSilent(bool silent);

} // namespace Beep
