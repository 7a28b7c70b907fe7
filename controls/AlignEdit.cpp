#include "AlignEdit.h"

#include "AlignInput.h"
#include "AlignKeys.h"
#include "Beep.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>

namespace {

Qt::Alignment toQt(TAlignEdit::TAlignment alignment)
{
    switch (alignment) {
    case TAlignEdit::taRightJustify:
        return Qt::AlignRight;
    case TAlignEdit::taCenter:
        return Qt::AlignHCenter;
    case TAlignEdit::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

// The paragraphs the document shows: each line break, whichever kind, ends one.
QString paragraphsOf(const QTextDocument &document)
{
    QString value;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            value += u'\n';
        value += block.text();
    }
    return value;
}

// Focus that leaves for a menu, a popup or another window comes back to the
// same field: the field is neither left nor entered anew for it.
bool staysWithField(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

TAlignEdit::TAlignEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // While the window was inactive (a dialog, a menu, another window), code
    // may have given the focus to another control without telling this one:
    // once that control really holds the focus, this field has been left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_focused && now && now != this && now->window() == window() && isActiveWindow())
            leave();
    });
    const QColor window = palette().color(QPalette::Base);
    m_ColorOnFocus = window;
    m_ColorOnNoFocus = window;
    m_FontOnFocus = font();
    m_FontOnNoFocus = font();
    // A field, not a page: no scroll bars, Tab moves on, a thin margin so one
    // line of the window font fits the classic 21-pixel height.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    applyCreationStyle();
    m_hiddenSelection = new HiddenSelection(this);
    connect(document(), &QTextDocument::contentsChange, this, &TAlignEdit::followEdit);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_Alignment != taLeftJustify)
            applyLayoutAlignment();
    });
    m_undoSteps = document()->availableUndoSteps();
}

void TAlignEdit::applyCreationStyle()
{
    // Without word wrap the line scrolls sideways with the caret, as a one-line
    // field does; with it, the text wraps at the width.
    setLineWrapMode(m_modes.wordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    applyLayoutAlignment();
    viewport()->update();
}

void TAlignEdit::applyLayoutAlignment()
{
    // A line wider than the field overflows on the side opposite its
    // alignment, where Qt cannot scroll: such a line is laid out from the left,
    // so that both of its ends can be scrolled into view, as in a classic field.
    Qt::Alignment alignment = toQt(m_Alignment);
    if (alignment != Qt::AlignLeft && lineWrapMode() == QPlainTextEdit::NoWrap) {
        const QFontMetrics metrics(font());
        const int room = viewport()->width() - 2 * int(document()->documentMargin());
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (metrics.horizontalAdvance(block.text()) > room) {
                alignment = Qt::AlignLeft;
                break;
            }
        }
    }
    QTextOption option = document()->defaultTextOption();
    if (option.alignment() == alignment)
        return;
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

void TAlignEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    applyLayoutAlignment();
}

void TAlignEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyLayoutAlignment();
}

bool TAlignEdit::event(QEvent *event)
{
    // The frame is the widget's own paint event; the text is the viewport's.
    if (event->type() == QEvent::Paint) {
        paintFrame();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TAlignEdit::paintFrame()
{
    // As a line edit draws itself, so that both kinds of field show the focus
    // alike and the palette decides the edge's colour.
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = frameWidth();
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

void TAlignEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    const auto press = [this](char code) { return pressCharacter(code); };
    for (QAction *action : menu->actions())
        action->setText(AlignKeys::menuText(action->text(), press));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TAlignEdit::recreate(int times)
{
    if (times <= 0)
        return;
    // The widget is never destroyed: the creation style is applied to it
    // afresh, which keeps the text.
    m_recreateCount += times;
    applyCreationStyle();
}

void TAlignEdit::apply(AlignModes::Effect effect)
{
    if (effect.joinLines)
        setText(AlignText::withoutLineBreaks(text()));
    recreate(effect.recreations);
}

void TAlignEdit::setAlignment(TAlignment alignment)
{
    if (alignment == m_Alignment)
        return;
    m_Alignment = alignment;
    recreate();
}

void TAlignEdit::applyColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TAlignEdit::setColorOnFocus(const QColor &color)
{
    if (m_focused)
        applyColor(color);
    m_ColorOnFocus = color;
}

void TAlignEdit::setColorOnNoFocus(const QColor &color)
{
    applyColor(color);
    m_ColorOnNoFocus = color;
}

void TAlignEdit::setFontOnFocus(const QFont &font)
{
    if (m_focused)
        setFont(font);
    m_FontOnFocus = font;
}

void TAlignEdit::setFontOnNoFocus(const QFont &font)
{
    setFont(font);
    m_FontOnNoFocus = font;
}

void TAlignEdit::setExitOnReturn(bool exitOnReturn)
{
    apply(m_modes.setExitOnReturn(exitOnReturn));
}

void TAlignEdit::setMultiLine(bool multiLine)
{
    apply(m_modes.setMultiLine(multiLine));
}

void TAlignEdit::setWordWrap(bool wordWrap)
{
    apply(m_modes.setWordWrap(wordWrap));
}

void TAlignEdit::setText(const QString &text)
{
    if (text == m_model.text())
        return;
    m_model.setText(text);
    m_writing = true;
    setPlainText(m_model.shown());
    m_writing = false;
}

void TAlignEdit::followEdit(int position, int removed, int added)
{
    // An undo has taken its step off the stack by the time Qt reports it.
    const int undoSteps = document()->availableUndoSteps();
    const bool undoing = undoSteps < m_undoSteps;
    m_undoSteps = undoSteps;
    if (m_writing)
        return;
    const std::optional<AlignText::Change> change =
        m_model.placed({position, removed, added}, document()->characterCount() - 1);
    if (change) {
        QTextCursor cursor(document());
        cursor.setPosition(int(change->position));
        cursor.setPosition(int(change->position + change->added), QTextCursor::KeepAnchor);
        QString inserted = cursor.selectedText();
        inserted.replace(QChar::ParagraphSeparator, u'\n');
        if (m_model.replaceShown(change->position, change->removed, inserted, undoing))
            return;
    }
    m_model.followShown(paragraphsOf(*document()));
}

int TAlignEdit::roomLeft() const
{
    return AlignInput::roomLeft(m_MaxLength, text().size(), textCursor().selectedText());
}

char TAlignEdit::pressCharacter(char code)
{
    code = char(
        AlignKeys::rule(AlignKeys::Stage::Press, code, m_modes.exitOnReturn(), m_modes.multiLine())
            .code);
    if (m_OnKeyPress)
        code = m_OnKeyPress(code);
    return code;
}

std::optional<QChar> TAlignEdit::translateCharacter(char code)
{
    code = pressCharacter(code);
    if (code == 0)
        return std::nullopt;
    return AlignKeys::charOf(code);
}

void TAlignEdit::typeCharacter(QChar c)
{
    if (c == u'\b') {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                            QStringLiteral("\b"));
        QPlainTextEdit::keyPressEvent(&backspace);
    } else if (c == u'\r') {
        if (roomLeft() >= 2) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QPlainTextEdit::keyPressEvent(&enter);
        }
    } else if (c.isPrint() && !isReadOnly() && roomLeft() > 0) {
        insertPlainText(QString(c));
        ensureCursorVisible();
    }
}

bool TAlignEdit::typeControlCharacter(QKeyEvent *event)
{
    const std::optional<char> code = AlignKeys::controlCharacter(event->key(), event->modifiers());
    if (!code)
        return false;
    event->accept();
    const char result = pressCharacter(*code);
    if (AlignKeys::keepsCommand(*code, result)) {
        // As a classic edit field acts on these characters; a hook that
        // replaces the character (the number field's filter does) cancels it.
        QKeyEvent command(event->type(), event->key(), event->modifiers(), QString(),
                          event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&command);
    } else if (result != 0) {
        typeCharacter(AlignKeys::charOf(result));
    }
    return true;
}

void TAlignEdit::keyPressEvent(QKeyEvent *event)
{
    const int pressed = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    if (pressed == Qt::Key_Tab || pressed == Qt::Key_Backtab) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }

    const AlignKeys::Rule down = AlignKeys::rule(AlignKeys::Stage::Down, pressed,
                                                 m_modes.exitOnReturn(), m_modes.multiLine());
    if (down.postTab)
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    if (down.beep)
        Beep::beep();
    int key = down.code;
    if (m_OnKeyDown)
        key = m_OnKeyDown(key, shift);

    // Ctrl with a letter is a character, whatever became of the key itself.
    if (typeControlCharacter(event))
        return;

    const QString typed = event->text();
    const bool character = AlignKeys::typesCharacter(typed, pressed, shift);
    if (!character) {
        if (key == 0) {
            event->accept();
            return;
        }
        // Without its text: Qt would insert the text of a key it has no
        // command for, past the key filter and the length limit.
        QKeyEvent translated(event->type(), key, shift, QString(), event->isAutoRepeat(),
                             ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&translated);
        event->setAccepted(translated.isAccepted());
        return;
    }

    // The character of a key arrives whatever became of the key itself, so a
    // refused Enter still reaches the key-press hook, as 0.
    const char code = AlignKeys::isEnter(pressed) ? '\r' : AlignKeys::codeOf(typed.at(0));
    const std::optional<QChar> result = translateCharacter(code);
    event->accept();
    if (result)
        typeCharacter(*result);
}

void TAlignEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed characters are typed characters too.
    QString kept;
    for (QChar c : event->commitString()) {
        const std::optional<QChar> result = translateCharacter(AlignKeys::codeOf(c));
        if (result && result->isPrint())
            kept += *result;
    }
    kept = AlignInput::fitted(kept, roomLeft());
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

bool TAlignEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TAlignEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const AlignInput::Paste pasted =
        AlignInput::pasted(source->text(), m_modes.multiLine(), roomLeft());
    if (pasted.dropped)
        Beep::beep();
    textCursor().insertText(pasted.shown);
    ensureCursorVisible();
}

void TAlignEdit::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    if (m_Alignment != taLeftJustify)
        update();
}

void TAlignEdit::focusInEvent(QFocusEvent *event)
{
    update();
    if (m_focused && staysWithField(event->reason())) {
        QPlainTextEdit::focusInEvent(event);
        return;
    }
    setFocused(true);
    QPlainTextEdit::focusInEvent(event);
    // Focus that arrives by the keyboard selects the text; a click does not.
    if (m_AutoSelect && event->reason() != Qt::MouseFocusReason)
        selectAll();
    setColorOnFocus(m_ColorOnFocus);
    setFontOnFocus(m_FontOnFocus);
    emit entered();
}

void TAlignEdit::focusOutEvent(QFocusEvent *event)
{
    // The selection shows only while the field has the focus, or while its
    // own menu or the menu bar holds it for a moment.
    const Qt::FocusReason reason = event->reason();
    m_hiddenSelection->setShown(reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason);
    update();
    QPlainTextEdit::focusOutEvent(event);
    // Qt may take the focus away before this field ever got it (when another
    // field moves it on from inside its own focus-out); only a field that was
    // entered is left.
    if (!m_focused || staysWithField(event->reason()))
        return;
    leave();
}

void TAlignEdit::leave()
{
    setFocused(false);
    setColorOnNoFocus(m_ColorOnNoFocus);
    setFontOnNoFocus(m_FontOnNoFocus);
    emit exited();
}
