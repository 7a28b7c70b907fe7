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

} // namespace

TListMemo::TListMemo(QWidget *parent)
    : QPlainTextEdit(parent),
      m_lineCount(document(), [this](const QTextBlock &block) { return blockLineCount(block); })
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(true);

    // Qt reports a change before it lays the changed blocks out, so the wrap
    // mode decided here already holds for them.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { textChanged(position, added); });
}

void TListMemo::textChanged(int position, int added)
{
    const QTextDocument *doc = document();
    QTextBlock last = doc->findBlock(position + added);
    if (!last.isValid())
        last = doc->lastBlock();
    m_longRuns.update(doc->findBlock(position), last);
    setWrapAnywhere(m_longRuns.count() > 0);
    m_lineCount.changedAt(position);
    if (!m_systemChange)
        emit userEdited();
}

void TListMemo::appendListText(const QString &text)
{
    m_systemChange = true;
    // What the program writes is not the user's to undo: Ctrl+Z in the
    // unlocked list would otherwise take track lines back out behind the
    // count and the number. Turning undo off also forgets earlier steps.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toParagraphs(text));
    document()->setUndoRedoEnabled(true);
    m_systemChange = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TListMemo::clearList()
{
    if (isListEmpty())
        return;
    m_systemChange = true;
    setPlainText(QString()); // also forgets the undo steps
    m_systemChange = false;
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
    m_lineCount.invalidate();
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
    if (!layout)
        return 1;
    if (m_fit && m_fit->surelyFits(block.text()))
        return 1;
    layout->ensureBlockLayout(block);
    const QTextLayout *lines = block.layout();
    if (!m_fit && lines && lines->lineCount() > 0)
        // The width the layout gives its lines, margins and all taken off.
        m_fit.emplace(document()->defaultFont(), lines->lineAt(0).width());
    return lines ? qMax(1, lines->lineCount()) : 1;
}

void TListMemo::followLayout() const
{
    const int width = viewport()->width();
    const qreal ratio = devicePixelRatioF();
    if (width == m_countedWidth && ratio == m_countedRatio)
        return;
    m_countedWidth = width;
    m_countedRatio = ratio;
    forgetCounts();
}

void TListMemo::forgetCounts() const
{
    m_lineCount.invalidate();
    m_fit.reset();
}

int TListMemo::displayLineCount() const
{
    followLayout();
    return m_lineCount.count();
}

QString TListMemo::displayLine(int index) const
{
    followLayout();
    const DisplayLineCount::Place place = m_lineCount.locate(index);
    if (!place.block.isValid())
        return QString();
    const QTextLine line = place.block.layout()->lineAt(place.line);
    if (!line.isValid())
        return place.block.text();
    return place.block.text().mid(line.textStart(), line.textLength());
}

void TListMemo::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
        forgetCounts();
        break;
    default:
        break;
    }
}

bool TListMemo::event(QEvent *event)
{
    // Another screen may lay the text out at another pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal)
        forgetCounts();
    return QPlainTextEdit::event(event);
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
    textCursor().insertText(kept);
    ensureCursorVisible();
}
