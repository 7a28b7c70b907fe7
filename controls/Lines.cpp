#include "Lines.h"

#include <QPaintEvent>
#include <QWidget>

#include <algorithm>

void TPen::Assign(const TPen &source)
{
    if (&source == this)
        return;
    const bool same = m_color == source.m_color && m_width == source.m_width &&
                      m_style == source.m_style && m_mode == source.m_mode;
    m_color = source.m_color;
    m_width = source.m_width;
    m_style = source.m_style;
    m_mode = source.m_mode;
    if (!same)
        changed();
}

void TPen::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TPen::setWidth(int width)
{
    // Qt leaves negative pen widths undefined.
    width = std::max(width, 0);
    if (width == m_width)
        return;
    m_width = width;
    changed();
}

void TPen::setStyle(Qt::PenStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void TPen::setMode(QPainter::CompositionMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    changed();
}

QPen TPen::toQPen() const
{
    QPen pen(m_color, m_width, m_style);
    // A flat cap stops the line at its end point without painting it.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void TPen::changed()
{
    if (m_onChange)
        m_onChange();
}

void TBrush::Assign(const TBrush &source)
{
    if (&source == this)
        return;
    const bool same = m_color == source.m_color && m_style == source.m_style;
    m_color = source.m_color;
    m_style = source.m_style;
    if (!same)
        changed();
}

void TBrush::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TBrush::setStyle(Qt::BrushStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void TBrush::changed()
{
    if (m_onChange)
        m_onChange();
}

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
    if (to > last || from > last)
        extent = widgetExtent(qint64(std::max(to, from)) + 1);
}

} // namespace

Plan plan(TLineType line, QSize size, QPoint from, QPoint to, int penWidth)
{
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
            return QSize(height, width);
        case ltTop:
        case ltBottom:
        case ltUpDiagonal:
        case ltDownDiagonal:
            return QSize(width, kSide);
        case ltLeft:
        case ltRight:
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
    return size;
}

} // namespace LineGeometry

TLine::TLine(QWidget *parent) : QWidget(parent)
{
    // Paints straight onto its parent: nothing of its own below the line.
    setAttribute(Qt::WA_NoSystemBackground);
    m_brush.setOnChange([this] { StyleChanged(); });
    m_pen.setOnChange([this] { StyleChanged(); });
    resize(65, 65);
    setFromX(0);
    setFromY(0);
    setToX(35);
    setToY(35);
}

void TLine::setLeft(int left)
{
    if (left != x())
        move(left, y());
}

void TLine::setTop(int top)
{
    if (top != y())
        move(x(), top);
}

// QWidget::resize repaints the area left and the new area, and nothing when
// the size stays.
void TLine::setWidth(int width)
{
    if (width != this->width())
        resize(width, height());
}

void TLine::setHeight(int height)
{
    if (height != this->height())
        resize(width(), height);
}

void TLine::setCoordinate(int &field, int value)
{
    // Under a computed placement the next paint replaces the points anyway.
    if (m_line != ltCustom)
        return;
    field = value;
    update();
}

void TLine::setFromX(int value)
{
    setCoordinate(m_fromX, value);
}

void TLine::setToX(int value)
{
    setCoordinate(m_toX, value);
}

void TLine::setFromY(int value)
{
    setCoordinate(m_fromY, value);
}

void TLine::setToY(int value)
{
    setCoordinate(m_toY, value);
}

void TLine::setLine(TLineType line)
{
    if (line == m_line)
        return;
    const QSize size = LineGeometry::resized(m_line, line, this->size());
    if (size != this->size())
        resize(size);
    m_line = line;
    update();
}

void TLine::StyleChanged()
{
    update();
}

void TLine::paintEvent(QPaintEvent *)
{
    // The painter keeps the clip of the bounds the paint began with, so a
    // size change below leaves this paint's line inside the old bounds; Qt
    // then repaints the area left and the new area.
    QPainter painter(this);
    painter.setPen(m_pen.toQPen());
    painter.setBrush(m_brush.toQBrush());
    painter.setCompositionMode(m_pen.Mode());
    if (m_brush.Style() == Qt::SolidPattern) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(QBrush(m_brush.Color()));
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
    }

    const LineGeometry::Plan plan = LineGeometry::plan(m_line, size(), QPoint(m_fromX, m_fromY),
                                                       QPoint(m_toX, m_toY), m_pen.Width());
    m_fromX = plan.from.x();
    m_fromY = plan.from.y();
    m_toX = plan.to.x();
    m_toY = plan.to.y();
    if (plan.size != size())
        resize(plan.size);

    painter.drawLine(plan.from, plan.to);
}
