#include "FAbout.h"

#include "AboutPalette.h"
#include "AppFonts.h"
#include "Beep.h"
#include "ErrorBox.h"
#include "MemoryText.h"
#include "ui_FAbout.h"

#include <QKeyEvent>
#include <QScreen>

namespace {

constexpr int kTextHeight = 13;

} // namespace

TFAbout::TFAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::TFAbout>())
{
    m_ui->setupUi(this);
    setFixedSize(294, 268);
    setFont(AppFonts::windowFont());
    setPalette(AboutPalette::forTheme(palette()));
    for (QLabel *label :
         {m_ui->lblPhysMem, m_ui->lblPhysRes, m_ui->Label1, m_ui->Label2, m_ui->Label3})
        setLabelText(label, label->text());
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFAbout::Button1Click);

    // A failure here is shown like any handler's, and the dialog still opens.
    ErrorBox::guard([this] { FormCreate(); });
}

TFAbout::~TFAbout() = default;

void TFAbout::setTexts(const QString &productName, const QString &version, const QString &copyright)
{
    setLabelText(m_ui->Label1, productName);
    setLabelText(m_ui->Label2, version);
    setLabelText(m_ui->Label3, copyright);
}

void TFAbout::setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
    label->resize(label->width(), kTextHeight);
}

void TFAbout::FormCreate()
{
    Beep::beep();
    const MemoryText::Figures figures = MemoryText::readFigures();
    setLabelText(m_ui->lblPhysMem,
                 MemoryText::physMemLine(figures.totalBytes, MemoryText::thousandsSeparator()));
    setLabelText(m_ui->lblPhysRes, MemoryText::physResLine(MemoryText::freePercent(figures)));
}

void TFAbout::Button1Click()
{
    reject();
}

void TFAbout::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button, so Escape does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // OK is not a default button, yet Enter presses it while it has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_ui->Button1->hasFocus()) {
        event->accept();
        m_ui->Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFAbout::showEvent(QShowEvent *event)
{
    // Centred on the screen, not on the owner, at every opening.
    if (QScreen *where = screen())
        move(where->geometry().center() - rect().center());
    QDialog::showEvent(event);
}
