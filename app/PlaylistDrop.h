#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// Takes a file dropped anywhere on a window (the file manager's drag) to open
// it; a drop of text goes on to whatever field accepts text, as before.
class PlaylistDrop : public QObject
{
    Q_OBJECT

public:
    using Open = std::function<void(const QString &path)>;

    // Watches window and every widget in it. open runs once the drop is over,
    // so that a question it asks is not inside the drag.
    PlaylistDrop(QWidget *window, Open open);

    // The local file a drag carries, or none: several files give the first.
    static std::optional<QString> localFile(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Open m_open;
};
