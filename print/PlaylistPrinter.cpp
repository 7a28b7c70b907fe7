#include "PlaylistPrinter.h"

#include "AppError.h"
#include "DisplayLineSource.h"
#include "PainterSurface.h"
#include "PrinterTextDevice.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// Every job prints all its pages, never to a file: no page range, no
// selection, no print-to-file choice.
constexpr QAbstractPrintDialog::PrintDialogOptions kDialogOptions =
    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;

// Qt's dialog on CUPS unfolds a page range and a page set among its options
// whatever the dialog's own options say, and its printer keeps what was chosen
// there. The dialog shows them afresh each time it lays itself out, so they are
// hidden each time they are shown.
class HideWhenShown : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::Show) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && !widget->isHidden())
                widget->hide();
        }
        return false;
    }
};

void hidePageChoices(QPrintDialog &dialog)
{
    auto *filter = new HideWhenShown(&dialog);
    for (const char *name : {"gbPrintRange", "pageSetCombo", "pageSetLabel"}) {
        if (auto *widget = dialog.findChild<QWidget *>(QLatin1String(name))) {
            widget->installEventFilter(filter);
            widget->hide();
        }
    }
}

} // namespace

PlaylistPrinter::PlaylistPrinter() = default;
PlaylistPrinter::~PlaylistPrinter() = default;

void PlaylistPrinter::setDialogRunner(DialogRunner runner)
{
    m_runner = std::move(runner);
}

QPrinter &PlaylistPrinter::currentPrinter()
{
    // A printer chosen earlier holds while it exists, even when the system
    // has no default printer any more; otherwise the default one is taken.
    if (m_printer && !QPrinterInfo::printerInfo(m_printer->printerName()).isNull())
        return *m_printer;
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        throw EPrinter(tr("Aucune imprimante par défaut sélectionnée"));
    m_printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    return *m_printer;
}

bool PlaylistPrinter::runDialog(QPrintDialog &dialog)
{
    dialog.setOptions(kDialogOptions);
    hidePageChoices(dialog);
    if (m_runner)
        return m_runner(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void PlaylistPrinter::print(QWidget *parent, const DisplayLineSource &lines, const QFont &listFont,
                            const QColor &listColour)
{
    // Refused before the dialog, which would otherwise change the printer under
    // the running job.
    if (m_printing)
        throw EPrinter(tr("Impression en cours"));
    QPrinter &printer = currentPrinter();
    QPrintDialog dialog(&printer, parent);
    if (!runDialog(dialog))
        return;
    printer.setPrintRange(QPrinter::AllPages);
    printJob(printer, lines, listFont, listColour);
}

void PlaylistPrinter::printJob(QPrinter &printer, const DisplayLineSource &lines,
                               const QFont &listFont, const QColor &listColour)
{
    if (m_printing)
        throw EPrinter(tr("Impression en cours"));
    const QScopedValueRollback busy(m_printing, true);
    PainterSurface surface(printer);
    PrinterTextDevice device(surface);
    if (!device.open())
        throw EPrinter(tr("Imprimante sélectionnée incorrecte"));
    try {
        surface.setFont(listFont, listColour);
        const int count = lines.displayLineCount();
        for (int i = 0; i < count; ++i) {
            device.write(lines.displayLine(i));
            device.endLine();
        }
    } catch (...) {
        // What was printed so far still goes out; the first error is the one told.
        device.close();
        throw;
    }
    if (!device.close())
        throw EPrinter(tr("Imprimante sélectionnée incorrecte"));
}

void PlaylistPrinter::setup(QWidget *parent)
{
    if (m_printing)
        throw EPrinter(tr("Impression en cours"));
    QPrinter &printer = currentPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Configuration de l'impression"));
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(tr("OK"));
    }
    // Confirming only keeps the choice for the jobs that follow.
    runDialog(dialog);
}
