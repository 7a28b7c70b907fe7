#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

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

// Pen of a line control: an attribute object that reports each change of an
// attribute to the one handler its owner binds. Copied by Assign, never shared.
class TPen
{
public:
    TPen() = default;
    TPen(const TPen &) = delete;
    TPen &operator=(const TPen &) = delete;

    void Assign(const TPen &source);
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    int Width() const { return m_width; }
    void setWidth(int width);
    Qt::PenStyle Style() const { return m_style; }
    void setStyle(Qt::PenStyle style);
    QPainter::CompositionMode Mode() const { return m_mode; }
    void setMode(QPainter::CompositionMode mode);

    QPen toQPen() const;

private:
    void changed();

    QColor m_color = Qt::black;
    int m_width = 1;
    Qt::PenStyle m_style = Qt::SolidLine;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    std::function<void()> m_onChange;
};

// Brush of a line control; the same contract as TPen.
class TBrush
{
public:
    TBrush() = default;
    TBrush(const TBrush &) = delete;
    TBrush &operator=(const TBrush &) = delete;

    void Assign(const TBrush &source);
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    Qt::BrushStyle Style() const { return m_style; }
    void setStyle(Qt::BrushStyle style);

    QBrush toQBrush() const { return QBrush(m_color, m_style); }

private:
    void changed();

    QColor m_color = Qt::white;
    Qt::BrushStyle m_style = Qt::SolidPattern;
    std::function<void()> m_onChange;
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
