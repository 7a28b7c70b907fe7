#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A look at a help file before chmlib opens it. chmlib takes the sizes a file
// states as they stand: it allocates by them, and while opening it divides by
// the window size of the compression control data even when it has found
// that data unusable. So the headers are checked here, and the control data
// is found the way chmlib will find it and checked too.
namespace ChmPrecheck {

// True when chmlib can be given the file.
bool acceptable(const QString &path);

// The compression control data: size, "LZXC", version, reset interval,
// window size and windows per reset, as chmlib will use them.
bool validControlData(QByteArrayView data);

} // namespace ChmPrecheck
