#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TFAbout;

// The about box: keeps the product name, the version and the copyright line,
// and shows a fresh about dialog with them on request.
class TAboutBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ProductName READ ProductName WRITE setProductName)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QString Copyright READ Copyright WRITE setCopyright)

public:
    static constexpr int kMaxLength = 100;

    explicit TAboutBox(QObject *owner = nullptr);

    QString ProductName() const { return m_productName; }
    void setProductName(const QString &text);
    QString Version() const { return m_version; }
    void setVersion(const QString &text);
    QString Copyright() const { return m_copyright; }
    void setCopyright(const QString &text);

    // Shows the dialog modally and returns when it is closed; false on every
    // path. When the dialog cannot be made, a beep is all the user gets.
    virtual bool Execute();

    // Tests make the dialog here (or fail to); an empty function restores ours.
    using DialogFactory = std::function<std::unique_ptr<TFAbout>()>;
    static void setDialogFactory(DialogFactory factory);

private:
    QString m_productName;
    QString m_version;
    QString m_copyright;
};
