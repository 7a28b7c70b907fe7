#pragma once

#include <QTextBlock>

#include <functional>

class QTextDocument;

// The display-line count of a document, kept between calls: blocks before the
// last one do not change when text is appended, so an append costs only its
// own lines. The owner says when the lines of every block may have changed
// (another width, font, style or pixel ratio).
class DisplayLineCount
{
public:
    // The display lines of one block at the current layout, at least one.
    using LinesOf = std::function<int(const QTextBlock &)>;

    DisplayLineCount(const QTextDocument *document, LinesOf linesOf);

    // The text changed from this position on.
    void changedAt(int position);
    // Every block may now lay out differently.
    void invalidate();

    // The display lines of every block, less one when the last display line
    // is empty (the empty block after a final line break counts none).
    int count();

    // Where a display line lies: its block and its number within the block;
    // an invalid block past the end. Lines asked in order cost one step each.
    struct Place
    {
        QTextBlock block;
        int line = 0;
    };
    Place locate(int index);

private:
    const QTextDocument *m_document;
    LinesOf m_linesOf;
    // The lines of every block before m_countedBlocks.
    int m_countedBlocks = 0;
    int m_countedLines = 0;
    // Where locate() stopped last: a block and the number of its first line.
    bool m_placeValid = false;
    int m_placeBlock = 0;
    int m_placeFirstLine = 0;
};
