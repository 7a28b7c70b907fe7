// Drives the real main window through N entry steps (a title typed, then Tab)
// and prints the median and the largest time of one step for each N.
#include "BenchWindow.h"
#include "MainWindow.h"
#include "TitleEdit.h"

#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    return BenchWindow::runAtSizes(argc, argv, "entry", [](TForm1 *form, int steps) {
        auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
        edTitre->setFocus();
        const BenchWindow::StepTimes times = BenchWindow::timeSteps(
            steps,
            [edTitre](int i) { edTitre->setText(QStringLiteral("Titre de la piste %1").arg(i)); },
            [edTitre](int) { QTest::keyClick(edTitre, Qt::Key_Tab); });
        if (form->entry().status() != TrackEntry::statusText(steps))
            std::fprintf(stderr, "entry: unexpected status after %d steps\n", steps);
        return times;
    });
}
