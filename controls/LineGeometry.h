#pragma once

#include <QPoint>
#include <QSize>
#include <QtGlobal>

// Where a line control draws its line.
enum TLineType : quint8
{
    ltCustom,
    ltHorizontal,
    ltVertical,
    ltTop,
    ltBottom,
    ltLeft,
    ltRight,
    ltUpDiagonal,
    ltDownDiagonal
};

// The geometry of a line control, apart from any painting.
namespace LineGeometry {

// What one paint does: the points it draws (and stores) and the size the
// control has afterwards.
struct Plan
{
    QPoint from;
    QPoint to;
    QSize size;
};

// Halves truncate toward zero: 9 gives 4, -1 gives 0.
constexpr int half(int value)
{
    return value / 2;
}

// The paint of a control of the given size; from/to are the stored points,
// used (and corrected) only under ltCustom.
Plan plan(TLineType line, QSize size, QPoint from, QPoint to, int penWidth);

// The size after the placement changes from oldLine to newLine.
QSize resized(TLineType oldLine, TLineType newLine, QSize size);

} // namespace LineGeometry
