#pragma once

#include <QStringView>

// Qt's rich text engine lays out deeply nested tables and blocks in time that
// grows out of all proportion, and overflows its stack on deeper ones; it all
// runs on the one thread of the program. A page is shown only when its nesting
// stays within what any real help page needs.
namespace PageGuard {

inline constexpr int kMaxTableDepth = 8;
inline constexpr int kMaxBlockDepth = 64;

bool renderable(QStringView html);

} // namespace PageGuard
