#pragma once

#include "ui_FAbout.h"

#include <QDialog>

class QLabel;

// The about dialog: banner, product texts, the engraved rule and the two
// memory lines. Made afresh for each opening by TAboutBox.
class TFAbout : public QDialog, public Ui::TFAbout
{
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);

    // Labels grow and shrink to their text and keep the form's text height.
    static void setLabelText(QLabel *label, const QString &text);

public slots:
    void FormCreate();
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
