#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TFAbout;

// The about box: keeps the product's texts and shows the about dialog on request.
class TAboutBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ProductName READ ProductName WRITE setProductName)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QString Copyright READ Copyright WRITE setCopyright)

public:
    // Each text keeps at most this many characters; the rest is dropped silently.
    static constexpr int kMaxLength = 100;

    explicit TAboutBox(QObject *owner = nullptr);

    QString ProductName() const { return m_productName; }
    void setProductName(const QString &value);
    QString Version() const { return m_version; }
    void setVersion(const QString &value);
    QString Copyright() const { return m_copyright; }
    void setCopyright(const QString &value);

    // Shows the dialog modally and returns once it is closed; false on every path.
    virtual bool Execute();

    // Lets tests stand in for the dialog's creation (for instance, make it fail).
    using DialogFactory = std::function<std::unique_ptr<TFAbout>(QWidget *parent)>;
    void setDialogFactory(DialogFactory factory) { m_dialogFactory = std::move(factory); }

private:
    QString m_productName;
    QString m_version;
    QString m_copyright;
    DialogFactory m_dialogFactory;
};
