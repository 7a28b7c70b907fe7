#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFAbout;
}

// The about dialog: a banner, the product name, version and copyright line,
// an engraved rule and two memory lines read afresh at each opening.
class TFAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);
    ~TFAbout() override;

    void setTexts(const QString &productName, const QString &version, const QString &copyright);
    Ui::TFAbout *form() const { return ui.get(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void Button1Click();

    std::unique_ptr<Ui::TFAbout> ui;
};
