#include "Lines.h"

#include <QPaintEvent>
#include <QWidget>

#include <algorithm>

TPen::TPen()
{
    // A flat cap stops the line at its end point without painting it.
    m_pen.setCapStyle(Qt::FlatCap);
    m_pen.setJoinStyle(Qt::MiterJoin);
}

void TPen::Assign(const TPen &source)
{
    if (m_pen == source.m_pen && m_mode == source.m_mode)
        return;
    m_pen = source.m_pen;
    m_mode = source.m_mode;
    changed();
}

void TPen::setColor(const QColor &color)
{
    if (color == m_pen.color())
        return;
    m_pen.setColor(color);
    changed();
}

void TPen::setWidth(int width)
{
    // Qt leaves negative pen widths undefined.
    width = std::max(width, 0);
    if (width == m_pen.width())
        return;
    m_pen.setWidth(width);
    changed();
}

void TPen::setStyle(Qt::PenStyle style)
{
    if (style == m_pen.style())
        return;
    m_pen.setStyle(style);
    changed();
}

void TPen::setMode(QPainter::CompositionMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    changed();
}

void TBrush::Assign(const TBrush &source)
{
    if (m_brush == source.m_brush)
        return;
    m_brush = source.m_brush;
    changed();
}

void TBrush::setColor(const QColor &color)
{
    if (color == m_brush.color())
        return;
    m_brush.setColor(color);
    changed();
}

void TBrush::setStyle(Qt::BrushStyle style)
{
    if (style == m_brush.style())
        return;
    m_brush.setStyle(style);
    changed();
}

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
