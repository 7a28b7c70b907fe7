#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>

#include <functional>
#include <memory>

class DisplayLineSource;
class QPrintDialog;
class QPrinter;
class QWidget;

// The Print and Printer setup commands over the program's one printer, made on
// first use with the system's default printer. Failures are thrown as EPrinter.
class PlaylistPrinter
{
    Q_DECLARE_TR_FUNCTIONS(PlaylistPrinter)

public:
    // Answers a dialog in the user's place; true means confirmed.
    using DialogRunner = std::function<bool(QPrintDialog &dialog)>;

    PlaylistPrinter();
    ~PlaylistPrinter();
    PlaylistPrinter(const PlaylistPrinter &) = delete;
    PlaylistPrinter &operator=(const PlaylistPrinter &) = delete;

    // Shows the print dialog, then prints every display line in the list's font.
    void print(QWidget *parent, const DisplayLineSource &lines, const QFont &listFont,
               const QColor &listColour = QColor(Qt::black));
    // Lets the user choose and set up the printer for the jobs that follow.
    void setup(QWidget *parent);

    // The job itself, on a printer already set up: what the Print command does
    // once its dialog is confirmed.
    void printJob(QPrinter &printer, const DisplayLineSource &lines, const QFont &listFont,
                  const QColor &listColour = QColor(Qt::black));

    // An empty runner restores the modal dialogs.
    void setDialogRunner(DialogRunner runner);
    // Null until the first command.
    QPrinter *printer() const { return m_printer.get(); }
    bool isPrinting() const { return m_printing; }

private:
    QPrinter &currentPrinter();
    bool runDialog(QPrintDialog &dialog);

    std::unique_ptr<QPrinter> m_printer;
    DialogRunner m_runner;
    bool m_printing = false;
};
