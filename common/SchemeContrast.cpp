#include "SchemeContrast.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QObject>

#include <algorithm>
#include <cmath>

namespace SchemeContrast {

namespace {

double linear(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Qt's own style (Fusion) draws the outline of a field or a frame in the window
// colour darkened by 140 %, and the ring of a radio indicator darkened by 150 %.
constexpr int kFieldDarker = 140;
constexpr int kRingDarker = 150;

// A ring one pixel wide is antialiased, and its pixels never quite reach the
// pen's colour: the edge aims a little over the least.
constexpr double kEdgeMargin = 0.6;

// How far the weaker of the style's edges, drawn from this window colour,
// stands out from the face.
double weakerEdge(const QColor &window, const QColor &face)
{
    return std::min(contrastRatio(window.darker(kFieldDarker), face),
                    contrastRatio(window.darker(kRingDarker), face));
}

// The window colour whose darkened edges stand out from the face: of the
// face's hue, lighter (towards white once the hue runs out of light) or, on a
// face too light for that, darker. The first that reaches the aim wins; the
// best there is otherwise.
QColor windowForEdges(const QColor &face)
{
    const QColor hsv = face.toHsv();
    QList<QColor> candidates;
    for (int value = hsv.value(); value <= 255; ++value)
        candidates << QColor::fromHsv(hsv.hue(), hsv.saturation(), value);
    for (int saturation = hsv.saturation(); saturation >= 0; --saturation)
        candidates << QColor::fromHsv(hsv.hue(), saturation, 255);
    for (int value = hsv.value(); value >= 0; --value)
        candidates << QColor::fromHsv(hsv.hue(), hsv.saturation(), value);
    for (const double aim : {kEdgeContrast + kEdgeMargin, kEdgeContrast}) {
        for (const QColor &candidate : candidates)
            if (weakerEdge(candidate, face) >= aim)
                return candidate.toRgb();
    }
    const auto best = std::max_element(candidates.cbegin(), candidates.cend(),
                                       [&face](const QColor &a, const QColor &b) {
                                           return weakerEdge(a, face) < weakerEdge(b, face);
                                       });
    return best->toRgb();
}

// Re-applies the edges when the desktop's scheme changes under the program.
class SchemeFollower : public QObject
{
public:
    explicit SchemeFollower(QList<QByteArray> classNames, QObject *parent)
        : QObject(parent), m_classNames(std::move(classNames))
    {
    }

    void apply()
    {
        // A light scheme keeps the style's own look: no palette of the
        // class's own (a new scheme has dropped any given before).
        const QPalette scheme = QGuiApplication::palette();
        if (!isDark(scheme))
            return;
        for (const QByteArray &name : m_classNames)
            QApplication::setPalette(forControlEdges(scheme), name.constData());
    }

protected:
    // Watches the application object only, though a filter there is shown
    // every event: a new scheme drops every palette given to a class, and
    // setting one of ours announces itself the same way, hence the guard.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_applying) {
            m_applying = true;
            apply();
            m_applying = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QByteArray> m_classNames;
    bool m_applying = false;
};

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool isDark(const QPalette &scheme)
{
    return contrastRatio(Qt::black, scheme.color(QPalette::Active, QPalette::Window)) <
           kTextContrast;
}

QPalette forControlEdges(const QPalette &scheme)
{
    if (!isDark(scheme))
        return scheme;
    QPalette colours = scheme;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Window,
                         windowForEdges(scheme.color(group, QPalette::Window)));
    return colours;
}

void followScheme()
{
    // By class name: the aligned edit lives in a library above this one.
    const QList<QByteArray> classNames{"QLineEdit", "TAlignEdit", "QRadioButton"};
    auto *follower = new SchemeFollower(classNames, qApp);
    qApp->installEventFilter(follower);
    follower->apply();
}

} // namespace SchemeContrast
