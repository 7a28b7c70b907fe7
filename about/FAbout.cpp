#include "FAbout.h"

#include "AppFonts.h"
#include "Beep.h"
#include "ErrorBox.h"
#include "MemoryText.h"

#include <QKeyEvent>
#include <QScreen>

namespace {

constexpr int kTextHeight = 13;

} // namespace

TFAbout::TFAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setupUi(this);
    setFixedSize(294, 268);
    setFont(AppFonts::windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    for (QLabel *label : {lblPhysMem, lblPhysRes, Label1, Label2, Label3})
        setLabelText(label, label->text());
    connect(Button1, &QPushButton::clicked, this, &TFAbout::Button1Click);

    // A failure here is shown like any handler's, and the dialog still opens.
    ErrorBox::guard([this] { FormCreate(); });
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
    setLabelText(lblPhysMem,
                 MemoryText::physMemLine(figures.totalBytes, MemoryText::thousandsSeparator()));
    setLabelText(lblPhysRes, MemoryText::physResLine(MemoryText::freePercent(figures)));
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
    if (enter && Button1->hasFocus()) {
        event->accept();
        Button1->click();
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
