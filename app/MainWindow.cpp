#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "AppFonts.h"
#include "AppInfo.h"
#include "ErrorBox.h"
#include "PlaylistPrinter.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "SaveDialog.h"
#include "SessionEnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSessionManager>

#include <utility>

namespace {
constexpr int kClientWidth = 537;
constexpr int kClientHeight = 404;
constexpr int kCountPanelWidth = 110;
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), m_files(m_entry, m_fileHost)
{
    setFont(AppFonts::windowFont());
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    // Closing frees the window, and with it the program ends.
    setAttribute(Qt::WA_DeleteOnClose);

    // Qt puts the menu bar inside the window: the area below it is the
    // classic client area, and the window keeps its size whatever the frame.
    const int menuHeight = ui->MainMenu1->sizeHint().height();
    setFixedSize(kClientWidth, kClientHeight + menuHeight);
    ui->ClientArea->setFixedSize(kClientWidth, kClientHeight);

    const QFont font = AppFonts::windowFont();
    ui->aledNumero->setFontOnFocus(font);
    ui->aledNumero->setFontOnNoFocus(font);
    const QColor window = ui->aledNumero->palette().color(QPalette::Base);
    ui->aledNumero->setColorOnFocus(window);
    ui->aledNumero->setColorOnNoFocus(window);
    ui->memListe->setFont(font);

    setUpStatusBar();
    setUpToolButtons();
    setUpFileHost();
    setUpCommands();
    setUpRecovery();
    bindHandlers();
    setUpPlaylistDrop();
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        QtSessionEnd session(manager);
        commitData(session);
    });

    // The window opens with the focus on the extension choice.
    ui->RadioGroup1->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1()
{
    // A clean end: the work was saved, or the user chose to drop it.
    if (!m_keepRecoveryCopy)
        workSettled();
    FormDestroy();
    // The controls die after this body: a field that loses the focus on the
    // way must not reach handlers of a window that is already gone.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void TForm1::setUpStatusBar()
{
    QStatusBar *bar = ui->StatusBar1;
    bar->setContentsMargins(0, 0, 0, 0);
    m_statusCount = new QLabel(m_entry.status(), bar);
    m_statusCount->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusCount->setFixedWidth(kCountPanelWidth);
    m_statusCredit = new QLabel(AppInfo::creditLine(), bar);
    m_statusCredit->setObjectName(QStringLiteral("StatusPanel1"));
    for (QLabel *panel : {m_statusCount, m_statusCredit}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
    }
    // Placed by hand rather than by the bar's own layout, which would indent
    // them and space them apart: the first panel spans the bar's first 110
    // pixels, the second the rest, past a two-pixel gap, as panels are drawn.
    constexpr int kTopBorder = 2;
    constexpr int kGap = 2;
    const int height = bar->height() - kTopBorder;
    m_statusCount->setGeometry(0, kTopBorder, kCountPanelWidth, height);
    m_statusCredit->setGeometry(kCountPanelWidth + kGap, kTopBorder,
                                bar->width() - kCountPanelWidth - kGap, height);
}

void TForm1::setUpToolButtons()
{
    // Each button carries its command's action, the one the menu item also
    // triggers: its picture and its hint come from there. The button's text,
    // taken from the menu caption without its access key, is never shown.
    const std::pair<QToolButton *, QAction *> buttons[] = {
        {ui->tlbtnNouveau, ui->Nouvelleplaylist1},
        {ui->tlbtnImprimer, ui->Imprimerlaplaylist1},
        {ui->tlbtnEnregistrer, ui->Enregistrerplaylistsous1},
        {ui->tlbtnCopier, ui->Copierlaplaylist1},
        {ui->tlbtnAide, ui->Rubriquesdelaide1},
        {ui->tlbtnQuitter, ui->Quitter1},
    };
    for (const auto &[button, action] : buttons)
        button->setDefaultAction(action);
}

void TForm1::bindHandlers()
{
    // Every handler runs inside the error boundary: an error skips the rest
    // of its handler and is shown in the application's error box.
    auto bind = [this](auto *sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { ErrorBox::guard([&] { (this->*handler)(); }); });
    };
    bind(ui->Nouvelleplaylist1, &QAction::triggered, &TForm1::tlbtnNouveauClick);
    bind(ui->Enregistrerplaylistsous1, &QAction::triggered, &TForm1::tlbtnEnregistrerClick);
    bind(ui->Copierlaplaylist1, &QAction::triggered, &TForm1::tlbtnCopierClick);
    bind(ui->Quitter1, &QAction::triggered, &TForm1::tlbtnQuitterClick);
    bind(ui->Imprimerlaplaylist1, &QAction::triggered, &TForm1::tlbtnImprimerClick);
    bind(ui->Configurationimprimante1, &QAction::triggered, &TForm1::Configurationimprimante1Click);
    bind(ui->Rubriquesdelaide1, &QAction::triggered, &TForm1::tlbtnAideClick);
    bind(ui->Aproposde1, &QAction::triggered, &TForm1::Aproposde1Click);
    bind(ui->aledNumero, &TAlignEdit::exited, &TForm1::aledNumeroExit);
    bind(ui->RadioGroup1, &TRadioGroup::selectedByUser, &TForm1::RadioGroup1Click);
    bind(ui->memListe, &TListMemo::userEdited, &TForm1::memListeChange);

    // The entry step runs while the focus is changing hands; its error box
    // waits until that is over, so no dialog opens inside the focus change.
    connect(ui->edTitre, &TTitleEdit::exited, this, [this] {
        try {
            edTitreExit();
        } catch (...) {
            auto error = std::current_exception();
            QMetaObject::invokeMethod(
                this, [error] { ErrorBox::report(error); }, Qt::QueuedConnection);
        }
    });
    ui->aledNumero->setOnKeyPress(&TForm1::aledNumeroKeyPress);
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        if (QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QMainWindow::showEvent(event);
}

bool TForm1::mayClose()
{
    bool canClose = false;
    ErrorBox::guard([&] { canClose = FormCloseQuery(); });
    return canClose;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    const bool canClose = mayClose();
    if (canClose) {
        m_keepRecoveryCopy = false;
        workSettled();
    }
    event->setAccepted(canClose);
}

void TForm1::commitData(SessionEnd &session)
{
    if (!m_entry.modified())
        return;
    if (!session.allowsInteraction()) {
        // No question may be asked now: the work waits in the recovery copy.
        endWithoutQuestion();
        return;
    }
    // A refusal travels with the end of the interaction; releasing first would
    // tell the session manager that all is well before the cancel reaches it.
    if (mayClose()) {
        workSettled();
        m_endAgreed = true;
        session.release();
    } else {
        session.cancel();
    }
}

void TForm1::showEntryState()
{
    ui->aledNumero->setText(m_entry.numberText());
    ui->edTitre->setText(m_entry.titleText());
    ui->memListe->setReadOnly(m_entry.listReadOnly());
    ui->memListe->setVerticalScrollBarShown(m_entry.verticalScrollBar());
    m_statusCount->setText(m_entry.status());
}

void TForm1::edTitreExit()
{
    m_entry.setExtensionIndex(ui->RadioGroup1->ItemIndex());
    m_entry.setTitleText(ui->edTitre->text());
    m_entry.setNumberText(ui->aledNumero->text());

    const TrackEntry::StepResult step = m_entry.enterTitle();
    if (step.kind == TrackEntry::StepKind::Appended) {
        // On purpose, the newest line is scrolled into view even without a scroll bar.
        ui->memListe->appendListText(step.appendedLine);
        m_entry.lineAppended(ui->memListe->displayLineCount());
        ui->memListe->setVerticalScrollBarShown(m_entry.verticalScrollBar());
        ui->aledNumero->setText(m_entry.numberText());
        m_statusCount->setText(m_entry.status());
    }
    ui->edTitre->setText(m_entry.titleText());
    ui->memListe->setReadOnly(m_entry.listReadOnly());
    workChanged(false);
    moveFocus(step.focus);
}

void TForm1::moveFocus(TrackEntry::Focus focus)
{
    QWidget *target =
        focus == TrackEntry::Focus::List ? static_cast<QWidget *>(ui->memListe) : ui->edTitre;
    target->setFocus(Qt::OtherFocusReason);
}

void TForm1::memListeChange()
{
    m_entry.listEditedByUser();
    workChanged(true);
}

char TForm1::aledNumeroKeyPress(char key)
{
    return TrackEntry::filterKey(key);
}

void TForm1::aledNumeroExit()
{
    ui->edTitre->setFocus(Qt::OtherFocusReason);
}

void TForm1::RadioGroup1Click()
{
    workChanged(false);
    ui->edTitre->setFocus(Qt::OtherFocusReason);
}
