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
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

namespace {

using AboutPalette::contrastRatio;

bool darkScheme()
{
    return qEnvironmentVariable("CONTRAST_SCHEME") == u"dark";
}

// What reached the screen inside the window, in device pixels.
QImage picture(QWidget *window)
{
    QTest::qWait(300);
    const QImage image = window->windowHandle()
                             ->screen()
                             ->grabWindow(window->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("CONTRAST_PICTURES", QStringLiteral("contrast"));
    QDir().mkpath(folder);
    const QString scheme = darkScheme() ? QStringLiteral("dark") : QStringLiteral("light");
    image.save(QStringLiteral("%1/%2-%3.png").arg(folder, scheme, window->objectName()));
    return image;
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
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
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

// Runs a command that opens a modal box and hands the box to the check while
// it is open; the box is closed afterwards.
void whileModal(const std::function<void()> &command, const std::function<void(QWidget *)> &check)
{
    bool seen = false;
    QTimer::singleShot(200, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QTRY_VERIFY_WITH_TIMEOUT((modal = QApplication::activeModalWidget()), 10000);
        seen = true;
        check(modal);
        modal->close();
    });
    command();
    QVERIFY(seen);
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

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
