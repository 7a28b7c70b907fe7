#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class TFAbout;
}

// The about dialog: banner, product texts, the engraved rule and the two
// memory lines. Made afresh for each opening by TAboutBox.
class TFAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);
    ~TFAbout() override;

    // The product name, the version and the copyright line, in their labels.
    void setTexts(const QString &productName, const QString &version, const QString &copyright);

    // Labels grow and shrink to their text and keep the form's text height.
    static void setLabelText(QLabel *label, const QString &text);

public slots:
    void FormCreate();
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFAbout> m_ui;
};
