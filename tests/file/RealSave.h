#pragma once

#include "NextModal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

// Saves the way the user does: the tool-bar button, then the save dialog
// answered with the keyboard. type is the file type's row (0 for the first);
// -1 leaves the type the dialog shows. An empty name takes the proposed one.
// Returns the name the dialog proposed.
inline QString saveThroughDialog(QAbstractButton *saveButton, int type, const QString &name)
{
    QString proposed;
    bool answered = false;
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *dialog) {
            auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(combo && edit);
            proposed = edit->text();
            if (type >= 0) {
                combo->setFocus();
                while (combo->currentIndex() < type)
                    QTest::keyClick(combo, Qt::Key_Down);
                while (combo->currentIndex() > type)
                    QTest::keyClick(combo, Qt::Key_Up);
            }
            edit->setFocus();
            if (!name.isEmpty()) {
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, name);
            }
            answered = true;
            QTest::keyClick(edit, Qt::Key_Return);
        },
        NextModal::Wait::Keyboard);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    if (!answered)
        QTest::qFail("the save dialog never came", __FILE__, __LINE__);
    return proposed;
}
