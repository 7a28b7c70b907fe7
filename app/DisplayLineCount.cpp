#include "DisplayLineCount.h"

#include <QTextDocument>

DisplayLineCount::DisplayLineCount(const QTextDocument *document, LinesOf linesOf)
    : m_document(document), m_linesOf(std::move(linesOf))
{
}

void DisplayLineCount::changedAt(int position)
{
    // An append touches only the last block, which is never kept; any other
    // change may touch a kept one.
    const int changedBlock = m_document->findBlock(position).blockNumber();
    if (changedBlock < 0 || changedBlock < m_countedBlocks)
        invalidate();
    m_placeValid = false;
}

void DisplayLineCount::invalidate()
{
    m_countedBlocks = 0;
    m_countedLines = 0;
    m_placeValid = false;
}

int DisplayLineCount::count()
{
    const int last = m_document->blockCount() - 1;
    // The walk keeps the block's number itself: asking the block for it costs
    // a search of the document at every step.
    for (QTextBlock block = m_document->findBlockByNumber(m_countedBlocks);
         block.isValid() && m_countedBlocks < last; block = block.next()) {
        m_countedLines += m_linesOf(block);
        ++m_countedBlocks;
    }
    const QTextBlock lastBlock = m_document->lastBlock();
    const int tail = lastBlock.length() <= 1 ? 0 : m_linesOf(lastBlock);
    return m_countedLines + tail;
}

DisplayLineCount::Place DisplayLineCount::locate(int index)
{
    if (!m_placeValid || index < m_placeFirstLine) {
        m_placeValid = true;
        m_placeBlock = 0;
        m_placeFirstLine = 0;
    }
    QTextBlock block = m_document->findBlockByNumber(m_placeBlock);
    while (block.isValid()) {
        const int lines = m_linesOf(block);
        if (index < m_placeFirstLine + lines)
            return {block, index - m_placeFirstLine};
        m_placeFirstLine += lines;
        ++m_placeBlock;
        block = block.next();
    }
    return {};
}
