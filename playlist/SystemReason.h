#pragma once

#include <QString>

// The operating system's own words for an error number, in French like the
// messages that carry them whatever the session's language, where the French
// locale is installed; otherwise in the session's language.
QString systemReason(int error);
