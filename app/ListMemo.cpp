#include "ListMemo.h"

#include "Beep.h"
#include "Cp1252.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// Qt's text cursor starts a new paragraph at CR as well as at LF: a CR LF pair
// would give two, so every line end becomes one LF before insertion.
QString toParagraphs(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

// Qt lays out a run without a break opportunity, under word-boundary wrapping,
// in time that grows with the square of its length: a pasted document of one
// million such characters froze the window for most of a minute. A run this
// long is wider than any line of the list, so Qt breaks it anywhere anyway.
constexpr qsizetype kLongestWord = 1000;

bool hasOverlongWord(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

} // namespace

TListMemo::TListMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(true);

    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        invalidateCount(position);
        if (!m_systemChange)
            emit userEdited();
    });
}

void TListMemo::appendListText(const QString &text)
{
    m_systemChange = true;
    // What the program writes is not the user's to undo: Ctrl+Z in the
    // unlocked list would otherwise take track lines back out behind the
    // count and the number. Turning undo off also forgets earlier steps.
    document()->setUndoRedoEnabled(false);
    prepareWrapFor(text);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toParagraphs(text));
    document()->setUndoRedoEnabled(true);
    m_systemChange = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TListMemo::clearList()
{
    if (isListEmpty()) {
        setWrapAnywhere(false);
        return;
    }
    m_systemChange = true;
    setPlainText(QString()); // also forgets the undo steps
    m_systemChange = false;
    m_countedBlocks = 0;
    m_countedLines = 0;
    setWrapAnywhere(false);
}

void TListMemo::prepareWrapFor(QStringView text)
{
    // Decided before the text goes in, since Qt lays out a changed block at
    // once. Lines with words of ordinary length then wrap anywhere too, until
    // the list is emptied.
    if (!wrapsAnywhere() && hasOverlongWord(text))
        setWrapAnywhere(true);
}

bool TListMemo::wrapsAnywhere() const
{
    return wordWrapMode() == QTextOption::WrapAnywhere;
}

void TListMemo::setWrapAnywhere(bool anywhere)
{
    if (anywhere == wrapsAnywhere())
        return;
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Every block may now wrap differently.
    m_countedBlocks = 0;
    m_countedLines = 0;
    m_cursorLine = -1;
}

bool TListMemo::isListEmpty() const
{
    // One empty paragraph: its only character is the document's end mark.
    return document()->characterCount() <= 1;
}

QString TListMemo::listText() const
{
    // toPlainText() would turn no-break spaces into blanks; the raw text keeps
    // them, with one paragraph separator between lines.
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + qMax(document()->blockCount() - 1, 0));
    qsizetype from = 0;
    for (qsizetype at = raw.indexOf(QChar::ParagraphSeparator); at >= 0;
         at = raw.indexOf(QChar::ParagraphSeparator, from)) {
        text.append(QStringView(raw).sliced(from, at - from)).append(u"\r\n");
        from = at + 1;
    }
    text.append(QStringView(raw).sliced(from));
    return text;
}

int TListMemo::blockLineCount(const QTextBlock &block) const
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (layout)
        layout->ensureBlockLayout(block);
    return block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
}

void TListMemo::invalidateCount(int position) const
{
    // An append only touches the last block, which is never cached; any other
    // change may touch a cached one.
    const int changedBlock = document()->findBlock(position).blockNumber();
    if (changedBlock < 0 || changedBlock < m_countedBlocks) {
        m_countedBlocks = 0;
        m_countedLines = 0;
    }
    m_cursorLine = -1;
}

int TListMemo::displayLineCount() const
{
    const int width = viewport()->width();
    if (width != m_countedWidth) {
        m_countedWidth = width;
        m_countedBlocks = 0;
        m_countedLines = 0;
    }
    const QTextDocument *doc = document();
    const int last = doc->blockCount() - 1;
    if (m_countedBlocks == 0)
        m_countedLines = 0;
    QTextBlock block = doc->findBlockByNumber(m_countedBlocks);
    while (block.isValid() && block.blockNumber() < last) {
        m_countedLines += blockLineCount(block);
        ++m_countedBlocks;
        block = block.next();
    }
    const QTextBlock lastBlock = doc->lastBlock();
    const int tail = lastBlock.length() <= 1 ? 0 : blockLineCount(lastBlock);
    return m_countedLines + tail;
}

QString TListMemo::displayLine(int index) const
{
    if (m_cursorLine < 0 || index < m_cursorBlockFirstLine) {
        m_cursorBlockNumber = 0;
        m_cursorBlockFirstLine = 0;
    }
    QTextBlock block = document()->findBlockByNumber(m_cursorBlockNumber);
    while (block.isValid()) {
        const int lines = blockLineCount(block);
        if (index < m_cursorBlockFirstLine + lines) {
            m_cursorLine = index;
            const QTextLine line = block.layout()->lineAt(index - m_cursorBlockFirstLine);
            if (!line.isValid())
                return block.text();
            return block.text().mid(line.textStart(), line.textLength());
        }
        m_cursorBlockFirstLine += lines;
        ++m_cursorBlockNumber;
        block = block.next();
    }
    return QString();
}

void TListMemo::setVerticalScrollBarShown(bool shown)
{
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool TListMemo::verticalScrollBarShown() const
{
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void TListMemo::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would break the line inside its paragraph with U+2028, which
    // the list text and the saved file cannot hold: it ends the line instead.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    const QString text = event->text();
    if (!isReadOnly() && !text.isEmpty() && !Cp1252::canEncode(text)) {
        Beep::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TListMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !Cp1252::canEncode(event->commitString())) {
        bool dropped = false;
        const QString kept = Cp1252::keepEncodable(event->commitString(), &dropped);
        Beep::beep();
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TListMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TListMemo::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    bool dropped = false;
    const QString kept = Cp1252::keepEncodable(toParagraphs(source->text()), &dropped);
    if (dropped)
        Beep::beep();
    prepareWrapFor(kept);
    textCursor().insertText(kept);
    ensureCursorVisible();
}

void TListMemo::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    m_cursorLine = -1;
}
