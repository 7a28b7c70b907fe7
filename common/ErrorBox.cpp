/*
 * Turns any failure into the application's modal error box: report() rethrows the caught exception
 * to choose its text, and show() decorates that text and hands it to a test presenter when one is
 * set, or else opens the box.
 */
#include "ErrorBox.h"

#include "AppError.h"
#include "AppInfo.h"

#include <QApplication>
#include <QMessageBox>

namespace ErrorBox {

namespace {
Presenter &presenter()
{
    static Presenter p;
    return p;
}
} // namespace

QString decorate(const QString &message)
{
    // The check is by code alone: "Fini!" ends in '!' (33) and stays as it is; "Fini" ends in 'i'
    // (105) and gets a full stop.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void show(const QString &message)
{
    const QString text = decorate(message);
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, AppInfo::applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void report(std::exception_ptr error)
{
    try {
        // Rethrowing is how the stored exception's type is found, and the first matching handler
        // wins, so AppError must come before std::exception.
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        show(e.message());
    } catch (const std::bad_alloc &) {
        show(QObject::tr("Mémoire insuffisante"));
    } catch (const std::exception &e) {
        show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Whatever escaped a handler, the program goes on.
        show(QObject::tr("Erreur inattendue"));
    }
}

} // namespace ErrorBox
