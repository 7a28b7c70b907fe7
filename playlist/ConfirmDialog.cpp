#include "ConfirmDialog.h"

#include "Beep.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <utility>

namespace {

// Centred on the screen rather than on its parent; the size is known only once
// QMessageBox has laid itself out in its own show event, before it is mapped.
class CentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        const QWidget *owner = parentWidget();
        QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

} // namespace

ConfirmDialog::Answer ConfirmDialog::ask(QWidget *parent, const QString &message, Buttons buttons)
{
    Beep::beep();

    CentredBox box(parent);
    box.setWindowTitle(tr("Confirmation"));
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setWindowModality(Qt::ApplicationModal);

    // Every button in one role: the button box keeps the insertion order for
    // that role whatever the desktop's convention.
    struct Choice
    {
        Button button;
        Answer answer;
        QString text;
    };
    const Choice choices[] = {
        {Button::Oui, Answer::Oui, tr("&Oui")},
        {Button::Non, Answer::Non, tr("&Non")},
        {Button::Ok, Answer::Ok, tr("OK")},
        {Button::Annuler, Answer::Annuler, tr("Annuler")},
    };
    QList<std::pair<QAbstractButton *, Answer>> shown;
    QPushButton *oui = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *annuler = nullptr;
    for (const Choice &choice : choices) {
        if (!buttons.testFlag(choice.button))
            continue;
        QPushButton *b = box.addButton(choice.text, QMessageBox::ActionRole);
        shown.append({b, choice.answer});
        if (choice.answer == Answer::Oui)
            oui = b;
        else if (choice.answer == Answer::Ok)
            ok = b;
        else if (choice.answer == Answer::Annuler)
            annuler = b;
    }
    if (ok)
        box.setDefaultButton(ok);
    else if (oui)
        box.setDefaultButton(oui);
    if (annuler)
        box.setEscapeButton(annuler);

    box.exec();
    for (const auto &[b, answer] : std::as_const(shown)) {
        if (box.clickedButton() == b)
            return answer;
    }
    return Answer::Annuler;
}
