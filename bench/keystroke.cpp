// One character typed into the unlocked list, at several list lengths: the
// median and the largest time of one key, and how the median grows with the
// list.
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "TitleEdit.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kKeys = 200;

} // namespace

int main(int argc, char *argv[])
{
    return BenchWindow::runAtSizes(argc, argv, "keystroke", [](TForm1 *form, int lines) {
        auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
        auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));
        edTitre->setFocus();
        edTitre->setText(QStringLiteral("x"));
        QTest::keyClick(edTitre, Qt::Key_Tab); // unlocks the list and moves there

        QString text;
        for (int i = 1; i <= lines; ++i)
            text +=
                QStringLiteral("%1. Titre de la piste %1.mp3\n").arg(i, 2, 10, QLatin1Char('0'));
        memListe->insertPlainText(text);
        memListe->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();

        const BenchWindow::StepTimes times = BenchWindow::timeSteps(
            kKeys, {}, [memListe](int i) { QTest::keyClick(memListe, char('a' + i % 26)); });
        if (!form->entry().modified())
            std::fprintf(stderr, "keystroke: the typed keys left no modified mark\n");
        return times;
    });
}
