/*
 * Works out where a line control draws and how large it is. plan gives the end points for each
 * line type from the control's size, and changes the size for custom, horizontal and vertical
 * lines. resized gives the new size when a horizontal or vertical line changes its type.
 */
#include "LineGeometry.h"

#include <QWidget>

#include <algorithm>

namespace LineGeometry {

namespace {

// Sizes are worked out in 64 bits and kept within what a widget can take, so
// no coordinate or pen width overflows into a negative size.
int widgetExtent(qint64 extent)
{
    return int(std::clamp<qint64>(extent, 0, QWIDGETSIZE_MAX));
}

// A custom point pair is clamped at 0 and makes the control grow to hold it,
// never shrink.
void correct(int &to, int &from, int last, int &extent)
{
    to = std::max(to, 0);
    from = std::max(from, 0);
    // Only a point past the last pixel grows the extent, to one more than the larger coordinate: a
    // point at 120 in a control 100 wide makes it 121 wide.
    if (to > last || from > last)
        extent = widgetExtent(qint64(std::max(to, from)) + 1);
}

} // namespace

Plan plan(TLineType line, QSize size, QPoint from, QPoint to, int penWidth)
{
    // These are the last pixels in each direction: a control of 100 by 50 ends at 99 and 49.
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    Plan result{from, to, size};
    switch (line) {
    case ltCustom: {
        int width = size.width();
        int height = size.height();
        correct(result.to.rx(), result.from.rx(), w, width);
        correct(result.to.ry(), result.from.ry(), h, height);
        result.size = QSize(width, height);
        break;
    }
    case ltHorizontal:
        result.from = QPoint(0, half(h));
        result.to = QPoint(w, half(h));
        // The height becomes ten pen widths, so a pen width of 2 gives 20, whatever the height
        // was.
        result.size.setHeight(widgetExtent(10 * qint64(penWidth)));
        break;
    case ltVertical:
        result.from = QPoint(half(w), 0);
        result.to = QPoint(half(w), h);
        result.size.setWidth(widgetExtent(10 * qint64(penWidth)));
        break;
    case ltTop:
        result.from = QPoint(0, 0);
        result.to = QPoint(w, 0);
        break;
    case ltBottom:
        result.from = QPoint(0, h);
        result.to = QPoint(w, h);
        break;
    case ltLeft:
        result.from = QPoint(0, 0);
        result.to = QPoint(0, h);
        break;
    case ltRight:
        result.from = QPoint(w, 0);
        result.to = QPoint(w, h);
        break;
    case ltUpDiagonal:
        result.from = QPoint(0, h);
        result.to = QPoint(w, 0);
        break;
    case ltDownDiagonal:
        result.from = QPoint(0, 0);
        result.to = QPoint(w, h);
        break;
    }
    return result;
}

QSize resized(TLineType oldLine, TLineType newLine, QSize size)
{
    constexpr int kSide = 65;
    const int width = size.width();
    const int height = size.height();
    if (oldLine == ltHorizontal) {
        switch (newLine) {
        case ltVertical:
            // Horizontal to vertical swaps width and height: 200 by 20 becomes 20 by 200.
            return QSize(height, width);
        case ltTop:
        case ltBottom:
        case ltUpDiagonal:
        case ltDownDiagonal:
            return QSize(width, kSide);
        case ltLeft:
        case ltRight:
            // Left or right takes the old width as its height: 200 wide becomes 65 by 200.
            return QSize(kSide, width);
        default:
            return size;
        }
    }
    if (oldLine == ltVertical) {
        switch (newLine) {
        case ltHorizontal:
            return QSize(height, width);
        case ltTop:
        case ltBottom:
            // A vertical line of 20 by 200 turned into a top or bottom line becomes 200 by 65.
            return QSize(height, kSide);
        case ltLeft:
        case ltRight:
        case ltUpDiagonal:
        case ltDownDiagonal:
            return QSize(kSide, height);
        default:
            return size;
        }
    }
    // Any other old type keeps its size.
    return size;
}

} // namespace LineGeometry
