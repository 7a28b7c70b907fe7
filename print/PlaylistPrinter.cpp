#include "PlaylistPrinter.h"

#include "AppError.h"
#include "DisplayLineSource.h"
#include "PainterSurface.h"
#include "PrinterTextDevice.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

// Every job prints all its pages, never to a file: no page range, no
// selection, no print-to-file choice.
constexpr QAbstractPrintDialog::PrintDialogOptions kDialogOptions =
    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;

class BusyScope
{
public:
    explicit BusyScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

PlaylistPrinter::PlaylistPrinter() = default;
PlaylistPrinter::~PlaylistPrinter() = default;

void PlaylistPrinter::setDialogRunner(DialogRunner runner)
{
    m_runner = std::move(runner);
}

QPrinter &PlaylistPrinter::currentPrinter()
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        throw EPrinter(tr("Aucune imprimante par défaut sélectionnée"));
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    return *m_printer;
}

bool PlaylistPrinter::runDialog(QPrintDialog &dialog)
{
    dialog.setOptions(kDialogOptions);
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
    const BusyScope busy(m_printing);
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
