#pragma once

#include "DisplayLineCount.h"
#include "LongRuns.h"
#include "OneLineFit.h"

#include <QPlainTextEdit>

#include <optional>

// The playlist's list, and the one home of the list text: one paragraph per
// line, read back with CR LF between them (Qt's text widgets cannot hold CR LF
// itself). It counts its display lines for the status and the scroll-bar
// rule, and refuses characters that the saved file could not hold.
class TListMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TListMemo(QWidget *parent = nullptr);

    // Appends a piece of list text from within the program: one edit, no
    // userEdited(), and the newest line scrolled into view.
    void appendListText(const QString &text);
    // Empties the list from within the program; an empty list is left alone.
    void clearList();

    // The list text as the program and the user left it: the blocks joined by
    // CR LF, so a final line break deleted by hand stays deleted.
    QString listText() const;
    bool isListEmpty() const;

    // Display lines at the list's real width and font, less one when the last
    // display line is empty. Appends cost only their own lines.
    int displayLineCount() const;
    // The text of one display line (for printing), 0 <= index < displayLineCount().
    QString displayLine(int index) const;

    void setVerticalScrollBarShown(bool shown);
    bool verticalScrollBarShown() const;

    // Lines break anywhere rather than at word boundaries, for as long as a
    // line holds a run too long for any line.
    bool wrapsAnywhere() const;

signals:
    // A change typed (or pasted, cut, dropped) by the user.
    void userEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int blockLineCount(const QTextBlock &block) const;
    // The counts hold for one width and pixel ratio; any other drops them.
    void followLayout() const;
    void forgetCounts() const;
    void textChanged(int position, int added);
    void setWrapAnywhere(bool anywhere);

    bool m_systemChange = false;
    LongRuns::Marks m_longRuns;
    mutable DisplayLineCount m_lineCount;
    mutable int m_countedWidth = -1;
    mutable qreal m_countedRatio = 0;
    // For the font and width the lines are laid out at now; built when first
    // needed.
    mutable std::optional<OneLineFit> m_fit;
};
