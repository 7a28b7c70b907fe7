#pragma once

#include <QStringView>
#include <QTextBlock>

#include <memory>

// Qt lays out a run without a break opportunity, under word-boundary wrapping,
// in time that grows with the square of its length, so a long pasted title
// would freeze the window. A run longer than this is wider than any line of
// the list, so Qt breaks it anywhere in the end; the list breaks every line
// anywhere while it holds one, and goes back to word wrap once it holds none.
namespace LongRuns {

inline constexpr qsizetype kLongestRun = 1000;

// True when the text holds a run longer than kLongestRun between two break
// opportunities, by Qt's own line-breaking rules (a no-break space is no
// break).
bool holdsLongRun(QStringView text);

// The blocks of one document that hold a long run, each marked with a piece
// of user data that counts itself, so that a block removed in any way (a hand
// edit, undo, emptying) leaves the count at once.
class Marks
{
public:
    Marks();

    // Marks or unmarks the blocks from first to last by the text they hold now.
    void update(QTextBlock first, const QTextBlock &last);
    // The blocks currently marked.
    int count() const { return *m_count; }

private:
    // Shared with the marks, which may outlive this object when the document
    // is destroyed after it.
    std::shared_ptr<int> m_count;
};

} // namespace LongRuns
