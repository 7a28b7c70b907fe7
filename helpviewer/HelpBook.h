#pragma once

#include "ChmFile.h"
#include "Sitemap.h"
#include "SystemInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// An opened help file: its title, default topic and contents, and its pages.
// Plain class, no widget: the window shows it, tests and the fuzzer drive it.
class HelpBook
{
public:
    // Nothing when the file is missing or is not a readable help file.
    static std::unique_ptr<HelpBook> open(const QString &path);

    const QString &title() const { return m_title; }
    // Internal path of the first page, with a leading slash.
    const QString &defaultTopic() const { return m_defaultTopic; }
    const QList<SitemapEntry> &contents() const { return m_contents; }
    // The keywords of the file's index, in alphabetical order.
    const QList<SitemapEntry> &index() const { return m_index; }
    quint32 localeId() const { return m_localeId; }

    std::optional<QByteArray> object(const QString &internalPath) const;
    // A page or stylesheet as text, decoded by its charset or by guess.
    std::optional<QString> text(const QString &internalPath) const;

    // The internal path a sitemap or project entry names: "a.htm",
    // "/a.htm" and "ms-its:x.chm::/a.htm" all give "/a.htm".
    static QString internalPath(const QString &local);

private:
    explicit HelpBook(std::unique_ptr<ChmFile> file);

    std::unique_ptr<ChmFile> m_file;
    QString m_title;
    QString m_defaultTopic;
    QList<SitemapEntry> m_contents;
    QList<SitemapEntry> m_index;
    quint32 m_localeId = 0;
};
