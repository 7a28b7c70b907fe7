// Every text of the program's windows keeps a contrast of at least 4.5 to 1
// with its own background, measured on the pictures a real X server shows.
// The desktop's colour scheme comes from the environment (see contrast.sh);
// CONTRAST_SCHEME says which one the run expects, and the first check is that
// the windows really came up in it.
#include "AboutPalette.h"
#include "AppFonts.h"
#include "Beep.h"
#include "ConfirmDialog.h"
#include "ErrorBox.h"
#include "FAbout.h"
#include "HelpBrowser.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MainWindow.h"
#include "NextModal.h"
#include "SchemeContrast.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

namespace {

using AboutPalette::contrastRatio;

bool darkScheme()
{
    return qEnvironmentVariable("CONTRAST_SCHEME") == u"dark";
}

// What reached the screen inside the window, in device pixels. The window is
// painted anew and handed to the X server before it is read back: both go over
// the same connection, in order, so the picture holds what was painted.
QImage picture(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s: never exposed", qPrintable(window->objectName()));
    // The X server shows what the window painted once the window manager has
    // framed and mapped it, which comes after Qt takes it for exposed: the
    // picture is read until it is what the window paints itself.
    window->repaint();
    const auto screen = [window] {
        return window->windowHandle()
            ->screen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto own = [window] {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage image = screen();
    if (!QTest::qWaitFor([&] { return (image = screen()) == own(); }, 10000))
        qWarning("%s: the screen never showed what the window painted",
                 qPrintable(window->objectName()));
    const QString folder = qEnvironmentVariable("CONTRAST_PICTURES", QStringLiteral("contrast"));
    QDir().mkpath(folder);
    const QString scheme = darkScheme() ? QStringLiteral("dark") : QStringLiteral("light");
    image.save(QStringLiteral("%1/%2-%3.png").arg(folder, scheme, window->objectName()));
    return image;
}

// The colour that most of the counted pixels have.
QRgb mostCommon(const QHash<QRgb, int> &counts)
{
    QRgb colour = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), colour = it.key();
    return colour;
}

// A block of text: its background is the colour most of its pixels have, and
// its text colour the pixel that stands out most from it (glyph edges are
// blended, stems are not). Returns 0 for a block with nothing drawn on it.
double blockContrast(const QImage &image, const QRect &block)
{
    QHash<QRgb, int> counts;
    const QRect inside = block & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    const QRgb background = mostCommon(counts);
    double strongest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != background)
            strongest = std::max(strongest, contrastRatio(QColor(it.key()), QColor(background)));
    return strongest;
}

double luminanceAt(const QImage &image, const QPoint &point)
{
    return AboutPalette::relativeLuminance(QColor(image.pixel(point)));
}

struct TextBlock
{
    QString name;
    QRect rect; // in the window's device pixels
};

QRect blockOf(QWidget *window, QWidget *widget, int inset = 0)
{
    QRect area = widget->rect().adjusted(inset, inset, -inset, -inset);
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(widget)) {
        widget = scroll->viewport();
        area = widget->rect();
    }
    const qreal ratio = window->devicePixelRatioF();
    const QRect logical(widget->mapTo(window, area.topLeft()), area.size());
    return QRect((logical.topLeft() * ratio), logical.size() * ratio);
}

// A page's paragraphs, headings and cells that show text, each on its own:
// the page's pictures are no text, and their contrast would hide a faint one.
QList<TextBlock> pageBlocks(QWidget *window, QTextEdit *page)
{
    QList<TextBlock> blocks;
    QAbstractTextDocumentLayout *layout = page->document()->documentLayout();
    const QPoint scrolled(page->horizontalScrollBar()->value(), page->verticalScrollBar()->value());
    const QRect seen = page->viewport()->rect();
    const qreal ratio = window->devicePixelRatioF();
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.trimmed().isEmpty())
            continue;
        const QRect area =
            layout->blockBoundingRect(block).toAlignedRect().translated(-scrolled) & seen;
        if (area.height() < 4)
            continue;
        const QRect logical(page->viewport()->mapTo(window, area.topLeft()), area.size());
        blocks.append({QStringLiteral("page text \"%1\"").arg(text.left(20)),
                       QRect(logical.topLeft() * ratio, logical.size() * ratio)});
    }
    return blocks;
}

// The blocks that hold text: labels, fields, lists, pages and the texts of
// buttons, menu and status bars.
QList<TextBlock> textBlocks(QWidget *window)
{
    QList<TextBlock> blocks;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        const QString name = widget->objectName().isEmpty()
                                 ? QString::fromLatin1(widget->metaObject()->className())
                                 : widget->objectName();
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
            blocks.append({name, blockOf(window, widget)});
        else if (qobject_cast<QLineEdit *>(widget))
            blocks.append({name, blockOf(window, widget, 3)});
        else if (auto *page = qobject_cast<QTextEdit *>(widget))
            blocks.append(pageBlocks(window, page));
        else if (qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTreeWidget *>(widget))
            blocks.append({name, blockOf(window, widget)});
        else if (qobject_cast<QPushButton *>(widget) || qobject_cast<QRadioButton *>(widget) ||
                 qobject_cast<QMenuBar *>(widget))
            blocks.append({name, blockOf(window, widget, 4)});
    }
    return blocks;
}

// The colour most pixels of a thin ring just outside the rectangle have: the
// face the control stands on.
QColor faceAround(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect outer = rect.adjusted(-3, -3, 3, 3) & image.rect();
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!rect.contains(x, y))
                ++counts[image.pixel(x, y)];
    return QColor(mostCommon(counts));
}

// How far a control's edge stands out from the face around it: the strongest
// contrast among the pixels of its outer band, or of the whole rectangle for
// no band (a radio indicator, whose inside holds nothing else).
double edgeContrast(const QImage &image, const QRect &rect, int band)
{
    const QColor face = faceAround(image, rect);
    const QRect inner = band > 0 ? rect.adjusted(band, band, -band, -band) : QRect();
    double strongest = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!inner.contains(x, y))
                strongest = std::max(strongest, contrastRatio(QColor(image.pixel(x, y)), face));
    return strongest;
}

// Runs a command that opens a modal box and hands the box to the check while
// it is open; the box is closed afterwards.
void whileModal(const std::function<void()> &command, const std::function<void(QWidget *)> &check)
{
    const auto answer = NextModal::answer(
        [&check](QWidget *modal) {
            check(modal);
            modal->close();
        },
        NextModal::Wait::Keyboard);
    command();
    QVERIFY(answer.answered());
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void schemeTookHold();
    void textsReadable_data();
    void textsReadable();
    void edgesVisible_data();
    void edgesVisible();

private:
    void checkWindow(QWidget *window);

    TForm1 *m_form = nullptr;
    std::unique_ptr<HelpEngineLoader> m_engine;
};

void TestContrast::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("the desktop's colour scheme is read on a real display only");
    Beep::setSilent(true);
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    SchemeContrast::followScheme();
    m_engine = std::make_unique<HelpEngineLoader>();
    m_form = new TForm1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    auto *title = m_form->findChild<QLineEdit *>(QStringLiteral("edTitre"));
    QVERIFY(title);
    title->setFocus();
    for (const QString &name : {QStringLiteral("Ouverture"), QStringLiteral("Café")}) {
        title->setText(name);
        QTest::keyClick(title, Qt::Key_Tab);
    }
    title->setText(QStringLiteral("Rappel"));
}

void TestContrast::cleanupTestCase()
{
    if (m_form) {
        m_form->fileHost().confirm = [](const QString &, int) { return FileCommands::Answer::Non; };
        m_form->close();
    }
}

void TestContrast::schemeTookHold()
{
    const QImage image = picture(m_form);
    // The window's face, beside the tool bar's last button.
    const double face = luminanceAt(image, QPoint(image.width() - 8, 30));
    if (darkScheme()) {
        QVERIFY2(face < 0.1, qPrintable(QStringLiteral("face luminance %1").arg(face)));
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
    } else {
        QVERIFY2(face > 0.6, qPrintable(QStringLiteral("face luminance %1").arg(face)));
    }
}

void TestContrast::checkWindow(QWidget *window)
{
    const QImage image = picture(window);
    const QList<TextBlock> blocks = textBlocks(window);
    QVERIFY(!blocks.isEmpty());
    for (const TextBlock &block : blocks) {
        const double contrast = blockContrast(image, block.rect);
        if (contrast == 0)
            continue; // nothing written there
        QVERIFY2(contrast >= AboutPalette::kMinimumContrast,
                 qPrintable(QStringLiteral("%1 in %2: %3 to 1")
                                .arg(block.name, window->objectName())
                                .arg(contrast, 0, 'f', 2)));
    }
}

void TestContrast::textsReadable_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"main", "confirmation", "error", "about", "help"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TestContrast::textsReadable()
{
    QFETCH(QString, window);
    if (window == u"main") {
        checkWindow(m_form);
    } else if (window == u"confirmation") {
        whileModal(
            [this] {
                ConfirmDialog::ask(m_form, QStringLiteral("Enregistrer la playlist ?"),
                                   ConfirmDialog::Button::Oui | ConfirmDialog::Button::Non |
                                       ConfirmDialog::Button::Annuler);
            },
            [this](QWidget *box) {
                box->setObjectName(QStringLiteral("confirmation"));
                checkWindow(box);
            });
    } else if (window == u"error") {
        whileModal([] { ErrorBox::show(QStringLiteral("Impossible de créer le fichier")); },
                   [this](QWidget *box) {
                       box->setObjectName(QStringLiteral("error"));
                       checkWindow(box);
                   });
    } else if (window == u"about") {
        TFAbout about;
        about.setObjectName(QStringLiteral("about"));
        about.setTexts(QStringLiteral("Sillonet"), QStringLiteral("Version 1.0"),
                       QStringLiteral("Copyright"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        checkWindow(&about);
        // The engraved rule: a dark line over a light one, both standing out
        // from the face.
        const QImage image = picture(&about);
        const qreal ratio = about.devicePixelRatioF();
        const QColor face(image.pixel(QPoint(150, 150) * ratio));
        const QColor upper(image.pixel(QPoint(150, 162) * ratio));
        const QColor lower(image.pixel(QPoint(150, 163) * ratio));
        QVERIFY(upper.lightness() < face.lightness());
        QVERIFY(lower.lightness() > face.lightness());
    } else {
        m_form->findChild<QAction *>(QStringLiteral("Rubriquesdelaide1"))->trigger();
        QTRY_VERIFY(!HelpEngine::windows().isEmpty());
        HelpWindow *help = HelpEngine::windows().first();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTRY_VERIFY(!help->browser()->toPlainText().isEmpty());
        help->setObjectName(QStringLiteral("help"));
        checkWindow(help);
        help->close();
    }
}

void TestContrast::edgesVisible_data()
{
    // The unselected extension items and both fields, none of them focused:
    // a focus frame or a selected dot would stand out on any scheme.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("indicator");
    QTest::newRow("number field") << QStringLiteral("aledNumero") << false;
    QTest::newRow("title field") << QStringLiteral("edTitre") << false;
    QTest::newRow("wma item") << QStringLiteral("Fichier wma") << true;
    QTest::newRow("wav item") << QStringLiteral("Fichier wav") << true;
}

void TestContrast::edgesVisible()
{
    QFETCH(QString, name);
    QFETCH(bool, indicator);
    auto *group = m_form->findChild<QWidget *>(QStringLiteral("RadioGroup1"));
    QVERIFY(group);
    group->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(group->isAncestorOf(QApplication::focusWidget()));

    QWidget *control = nullptr;
    QRect rect;
    if (indicator) {
        for (QRadioButton *button : group->findChildren<QRadioButton *>())
            if (button->text().remove(u'&') == name)
                control = button;
        QVERIFY(control);
        QVERIFY(!static_cast<QRadioButton *>(control)->isChecked());
        QStyleOptionButton option;
        option.initFrom(control);
        rect = control->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, control);
    } else {
        control = m_form->findChild<QWidget *>(name);
        QVERIFY(control);
        rect = control->rect();
    }
    QVERIFY(!control->hasFocus());
    const QImage image = picture(m_form);
    const qreal ratio = m_form->devicePixelRatioF();
    const QRect device(control->mapTo(m_form, rect.topLeft()) * ratio, rect.size() * ratio);
    const double contrast = edgeContrast(image, device, indicator ? 0 : 2);
    qInfo("%s: edge %.2f to 1", qPrintable(name), contrast);
    if (darkScheme()) {
        QVERIFY2(contrast >= SchemeContrast::kEdgeContrast,
                 qPrintable(QStringLiteral("%1: %2 to 1").arg(name).arg(contrast, 0, 'f', 2)));
    } else {
        // The platform style's own look, untouched.
        QCOMPARE(control->palette().color(QPalette::Window),
                 QGuiApplication::palette().color(QPalette::Window));
        QVERIFY(contrast > 1.0);
    }
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
