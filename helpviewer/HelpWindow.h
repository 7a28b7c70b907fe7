#pragma once

#include <QMainWindow>

#include <memory>

class HelpBook;
class HelpBrowser;
class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// The help window: contents beside the page, with back, forward and home. It
// belongs to no other window and never keeps the program running.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Opens the file; when it cannot be read the window says so instead.
    explicit HelpWindow(const QString &filePath);
    ~HelpWindow() override;

    const QString &filePath() const { return m_filePath; }
    bool hasBook() const { return m_book != nullptr; }

    HelpBrowser *browser() const { return m_browser; }
    QTreeWidget *contents() const { return m_contents; }
    QLineEdit *indexSearch() const { return m_indexSearch; }
    QListWidget *index() const { return m_index; }
    QTabWidget *tabs() const { return m_tabs; }

    void showHome();

private:
    void buildContents();
    void buildIndex();
    void findKeyword(const QString &typed);
    void openKeyword(QListWidgetItem *item);
    void showNotice();
    void openItem(QTreeWidgetItem *item);
    // Shows a topic by its internal path, unless it is already shown.
    void showTopic(const QString &path);
    void selectTopic(const QUrl &url);

    QString m_filePath;
    std::shared_ptr<const HelpBook> m_book;
    HelpBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_indexSearch = nullptr;
    QListWidget *m_index = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
};
