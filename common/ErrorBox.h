#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace ErrorBox {

// The text the box shows: a full stop is appended when the last character's
// code is above the full stop's own (46).
QString decorate(const QString &message);

// Shows the application's error box ("Sillonet 1.0", stop icon, one OK button).
void show(const QString &message);

// Tests replace the modal box by a recorder; pass an empty function to restore it.
using Presenter = std::function<void(const QString &decoratedText)>;
void setPresenter(Presenter presenter);

// Reports an exception caught at the handler boundary.
void report(std::exception_ptr error);

// The one boundary between Qt's event delivery and our handlers: Qt does not let
// exceptions cross its event loop, so every handler runs inside guard(). Returns
// false when the handler failed (the error has been shown).
template <typename F> bool guard(F &&handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

} // namespace ErrorBox
