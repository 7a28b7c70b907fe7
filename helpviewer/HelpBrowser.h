#pragma once

#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <memory>

class HelpBook;

// Shows the pages of one help file. Every resource comes from the file
// itself: nothing is read from the disk or the network, and links that leave
// the file are handed to the desktop instead of being followed.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    using ExternalOpener = std::function<void(const QUrl &)>;

    explicit HelpBrowser(QWidget *parent = nullptr);

    void setBook(std::shared_ptr<const HelpBook> book);

    // The address of a page of the file.
    static QUrl urlOf(const QString &internalPath);
    // Links the desktop may open: the web and mail.
    static bool isExternal(const QUrl &url);
    // Replaces the desktop's opener, so tests can see what would leave.
    static void setExternalOpener(ExternalOpener opener);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void followLink(const QUrl &link);
    QString missingTopicPage(const QString &path) const;
    static QString noticePage(const QString &text);

    std::shared_ptr<const HelpBook> m_book;
};
