#pragma once

#include <QString>

namespace AppPaths {

// The folder of the running executable, with its trailing separator, after
// every symbolic link is resolved (the program may be started through one).
QString executableFolder();

// The help file beside the executable.
QString helpFilePath();

} // namespace AppPaths
