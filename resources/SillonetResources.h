#pragma once

// The pictures live in a static library, whose resources must be registered
// by hand before the first window needs them.
void initSillonetResources();
