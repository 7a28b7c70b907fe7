#include "FAbout.h"

#include "ui_FAbout.h"

#include "AppFonts.h"
#include "Beep.h"
#include "MemoryText.h"

#include <QKeyEvent>
#include <QScreen>

namespace {

void fitToText(QLabel *label)
{
    label->adjustSize();
    label->resize(label->width(), 13);
}

} // namespace

TFAbout::TFAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFAbout>())
{
    setFont(AppFonts::windowFont());
    ui->setupUi(this);
    setFixedSize(294, 268);
    setModal(true);
    QFont bold = AppFonts::windowFont();
    bold.setBold(true);
    ui->Label1->setFont(bold);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    connect(ui->Button1, &QPushButton::clicked, this, &TFAbout::Button1Click);
    FormCreate();
}

TFAbout::~TFAbout() = default;

void TFAbout::FormCreate()
{
    Beep::beep();
    const MemoryText::Figures figures = MemoryText::read();
    ui->lblPhysMem->setText(
        MemoryText::totalLine(figures.totalBytes, MemoryText::localeSeparator()));
    ui->lblPhysRes->setText(MemoryText::freeLine(figures.freePercent));
    fitToText(ui->lblPhysMem);
    fitToText(ui->lblPhysRes);
}

void TFAbout::setTexts(const QString &productName, const QString &version, const QString &copyright)
{
    ui->Label1->setText(productName);
    ui->Label2->setText(version);
    ui->Label3->setText(copyright);
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3})
        fitToText(label);
}

void TFAbout::Button1Click()
{
    reject();
}

void TFAbout::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFAbout::showEvent(QShowEvent *event)
{
    if (QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
