#pragma once

#include "LineGeometry.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <functional>

// What a pen and a brush share: the one handler their owner binds, told of
// every change of an attribute.
class TChangeNotifier
{
public:
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

protected:
    void changed() const
    {
        if (m_onChange)
            m_onChange();
    }

private:
    std::function<void()> m_onChange;
};

// Pen of a line control. Copied by Assign, never shared, so that a change
// reaches only the handler of the control that owns it.
class TPen : public TChangeNotifier
{
public:
    TPen();
    TPen(const TPen &) = delete;
    TPen &operator=(const TPen &) = delete;

    void Assign(const TPen &source);

    QColor Color() const { return m_pen.color(); }
    void setColor(const QColor &color);
    int Width() const { return m_pen.width(); }
    void setWidth(int width);
    Qt::PenStyle Style() const { return m_pen.style(); }
    void setStyle(Qt::PenStyle style);
    // A QPen carries no raster operation: the painter takes it apart.
    QPainter::CompositionMode Mode() const { return m_mode; }
    void setMode(QPainter::CompositionMode mode);

    const QPen &toQPen() const { return m_pen; }

private:
    QPen m_pen;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
};

// Brush of a line control; the same contract as TPen.
class TBrush : public TChangeNotifier
{
public:
    TBrush() = default;
    TBrush(const TBrush &) = delete;
    TBrush &operator=(const TBrush &) = delete;

    void Assign(const TBrush &source);

    QColor Color() const { return m_brush.color(); }
    void setColor(const QColor &color);
    Qt::BrushStyle Style() const { return m_brush.style(); }
    void setStyle(Qt::BrushStyle style);

    const QBrush &toQBrush() const { return m_brush; }

private:
    QBrush m_brush{Qt::white, Qt::SolidPattern};
};

// A windowless control that draws one straight line inside its bounds.
class TLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE setPenWidth)
    Q_PROPERTY(Qt::PenStyle PenStyle READ PenStyle WRITE setPenStyle)
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE setBrushColor)
    Q_PROPERTY(Qt::BrushStyle BrushStyle READ BrushStyle WRITE setBrushStyle)
    Q_PROPERTY(int FromX READ FromX WRITE setFromX)
    Q_PROPERTY(int ToX READ ToX WRITE setToX)
    Q_PROPERTY(int FromY READ FromY WRITE setFromY)
    Q_PROPERTY(int ToY READ ToY WRITE setToY)
    Q_PROPERTY(TLineType Line READ Line WRITE setLine)

public:
    // Lets forms name the placements as TLine::ltHorizontal.
    using enum TLineType;

    explicit TLine(QWidget *parent = nullptr);

    int Left() const { return x(); }
    void setLeft(int left);
    int Top() const { return y(); }
    void setTop(int top);
    int Width() const { return width(); }
    void setWidth(int width);
    int Height() const { return height(); }
    void setHeight(int height);

    TPen &Pen() { return m_pen; }
    const TPen &Pen() const { return m_pen; }
    void setPen(const TPen &pen) { m_pen.Assign(pen); }
    TBrush &Brush() { return m_brush; }
    const TBrush &Brush() const { return m_brush; }
    void setBrush(const TBrush &brush) { m_brush.Assign(brush); }

    // Shortcuts for form descriptions, which set the pen and the brush
    // attribute by attribute.
    QColor PenColor() const { return m_pen.Color(); }
    void setPenColor(const QColor &color) { m_pen.setColor(color); }
    int PenWidth() const { return m_pen.Width(); }
    void setPenWidth(int width) { m_pen.setWidth(width); }
    Qt::PenStyle PenStyle() const { return m_pen.Style(); }
    void setPenStyle(Qt::PenStyle style) { m_pen.setStyle(style); }
    QColor BrushColor() const { return m_brush.Color(); }
    void setBrushColor(const QColor &color) { m_brush.setColor(color); }
    Qt::BrushStyle BrushStyle() const { return m_brush.Style(); }
    void setBrushStyle(Qt::BrushStyle style) { m_brush.setStyle(style); }

    int FromX() const { return m_fromX; }
    void setFromX(int value);
    int ToX() const { return m_toX; }
    void setToX(int value);
    int FromY() const { return m_fromY; }
    void setFromY(int value);
    int ToY() const { return m_toY; }
    void setToY(int value);

    TLineType Line() const { return m_line; }
    void setLine(TLineType line);

public slots:
    void StyleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setCoordinate(int &field, int value);

    TLineType m_line = ltCustom;
    TPen m_pen;
    TBrush m_brush;
    int m_fromX = 0;
    int m_toX = 0;
    int m_fromY = 0;
    int m_toY = 0;
};
