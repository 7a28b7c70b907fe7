#pragma once

#include "AlignModes.h"
#include "AlignText.h"
#include "HiddenSelection.h"

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>

#include <functional>
#include <optional>

// A one-line entry field whose text can be aligned left, right or centred,
// with one colour and font while it has the focus and another while it has
// not, and which decides itself what Enter, Up and Down do. Its widget is
// always able to hold several lines, whatever MultiLine says.
class TAlignEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QColor ColorOnFocus READ ColorOnFocus WRITE setColorOnFocus)
    Q_PROPERTY(QColor ColorOnNoFocus READ ColorOnNoFocus WRITE setColorOnNoFocus)
    Q_PROPERTY(bool ExitOnReturn READ ExitOnReturn WRITE setExitOnReturn)
    Q_PROPERTY(QFont FontOnFocus READ FontOnFocus WRITE setFontOnFocus)
    Q_PROPERTY(QFont FontOnNoFocus READ FontOnNoFocus WRITE setFontOnNoFocus)
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE setMultiLine)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString Text READ text WRITE setText NOTIFY textChanged)

public:
    enum TAlignment
    {
        taLeftJustify,
        taRightJustify,
        taCenter
    };
    Q_ENUM(TAlignment)

    explicit TAlignEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return m_Alignment; }
    void setAlignment(TAlignment alignment);
    QColor ColorOnFocus() const { return m_ColorOnFocus; }
    void setColorOnFocus(const QColor &color);
    QColor ColorOnNoFocus() const { return m_ColorOnNoFocus; }
    void setColorOnNoFocus(const QColor &color);
    bool ExitOnReturn() const { return m_modes.exitOnReturn(); }
    void setExitOnReturn(bool exitOnReturn);
    QFont FontOnFocus() const { return m_FontOnFocus; }
    void setFontOnFocus(const QFont &font);
    QFont FontOnNoFocus() const { return m_FontOnNoFocus; }
    void setFontOnNoFocus(const QFont &font);
    bool MultiLine() const { return m_modes.multiLine(); }
    void setMultiLine(bool multiLine);
    bool WordWrap() const { return m_modes.wordWrap(); }
    void setWordWrap(bool wordWrap);
    bool AutoSelect() const { return m_AutoSelect; }
    void setAutoSelect(bool autoSelect) { m_AutoSelect = autoSelect; }
    // Limits what the user types or pastes; text written by setText() may be longer.
    int MaxLength() const { return m_MaxLength; }
    void setMaxLength(int maxLength) { m_MaxLength = qMax(0, maxLength); }

    // The text exactly as written: a lone CR, a lone LF and a CR LF each stay
    // as they are; a line break the user adds is CR LF.
    QString text() const { return m_model.text(); }
    void setText(const QString &text);

    bool isFocused() const { return m_focused; }
    // How often the widget's creation style was applied anew.
    int recreateCount() const { return m_recreateCount; }

    // The owner's key hooks, called in the control's own key handling: each
    // is given the key (or the typed character as its 8-bit code) after the
    // control's own rules and answers with the one to go on with; 0 stops it.
    using KeyDownHandler = std::function<int(int key, Qt::KeyboardModifiers shift)>;
    using KeyPressHandler = std::function<char(char key)>;
    void setOnKeyDown(KeyDownHandler handler) { m_OnKeyDown = std::move(handler); }
    // The key-press hook is also asked, when the context menu opens, what it
    // makes of the characters of the menu's shortcuts: it answers, and does
    // nothing else.
    void setOnKeyPress(KeyPressHandler handler) { m_OnKeyPress = std::move(handler); }

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void recreate(int times = 1);
    // Does what a change of the line settings asks of the field.
    void apply(AlignModes::Effect effect);
    // The exit sequence: no-focus colour and font, then exited().
    void leave();
    void applyCreationStyle();
    // The alignment the text is laid out with: the chosen one while the text
    // fits, left once a line is wider than the field.
    void applyLayoutAlignment();
    void setFocused(bool focused);
    void applyColor(const QColor &color);
    // Follows an edit of the shown paragraphs into the kept text, at its place.
    void followEdit(int position, int removed, int added);
    // Room left for typed or pasted characters.
    int roomLeft() const;
    // Runs the key-press rule on one character; the character to insert, or none.
    std::optional<QChar> translateCharacter(char code);
    // The key-press rule, then the owner's hook; the character that results.
    char pressCharacter(char code);
    // What the edit does with a typed character that passed the rules.
    void typeCharacter(QChar c);
    // The frame as the style draws an edit field's, focus included.
    void paintFrame();
    // Ctrl with a letter, typed as the control character 1 to 26 that a
    // classic edit field receives for it; false when the key is no such key.
    bool typeControlCharacter(QKeyEvent *event);

    TAlignment m_Alignment = taLeftJustify;
    QColor m_ColorOnFocus;
    QColor m_ColorOnNoFocus;
    QFont m_FontOnFocus;
    QFont m_FontOnNoFocus;
    bool m_focused = false;
    AlignModes m_modes;
    bool m_AutoSelect = true;
    int m_MaxLength = 0;
    int m_recreateCount = 0;
    AlignText m_model;
    HiddenSelection *m_hiddenSelection = nullptr;
    bool m_writing = false;
    // The document's undo steps after the last edit: fewer of them is an undo.
    int m_undoSteps = 0;
    KeyDownHandler m_OnKeyDown;
    KeyPressHandler m_OnKeyPress;
};
