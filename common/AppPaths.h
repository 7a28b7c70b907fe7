#pragma once

#include <QString>

namespace AppPaths {

// The help file beside the executable, wherever the program was started from.
QString helpFilePath();

} // namespace AppPaths
