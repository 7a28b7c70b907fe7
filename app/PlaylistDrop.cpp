/*
 * Lets a window take a local file dropped anywhere on it. One event filter watches the window and
 * each child widget present at construction. It accepts drags that carry a local file and, on a
 * drop, hands that file's path to the open callback after the drop has finished.
 */
#include "PlaylistDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

PlaylistDrop::PlaylistDrop(QWidget *window, Open open) : QObject(window), m_open(std::move(open))
{
    // Areas that take no drop of their own (labels, frames, the tool bar)
    // pass it to the window.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Only widgets that exist now get the filter; a child created later passes its drops to the
    // window only if it takes none of its own.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

std::optional<QString> PlaylistDrop::localFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    // The first local file among the URLs wins; the other files in the drop are ignored.
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

bool PlaylistDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!localFile(drag->mimeData()))
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QString> path = localFile(drop->mimeData());
        if (!path)
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // A zero timer runs the open on a later turn of the event loop, so its questions do not
        // open inside the drop. Tying the timer to this object cancels the call if the object is
        // gone first.
        QTimer::singleShot(0, this, [this, file = *path] { m_open(file); });
        return true;
    }
    default:
        break;
    }
    // Other events, and drags holding no local file, go on as usual.
    return QObject::eventFilter(watched, event);
}
