#include "LongRuns.h"

#include <QTextBoundaryFinder>

namespace LongRuns {

namespace {

class Mark : public QTextBlockUserData
{
public:
    explicit Mark(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    ~Mark() override { --*m_count; }
    Mark(const Mark &) = delete;
    Mark &operator=(const Mark &) = delete;

private:
    std::shared_ptr<int> m_count;
};

} // namespace

bool holdsLongRun(QStringView text)
{
    // A text no longer than a run cannot hold one: ordinary lines are decided
    // without looking at them.
    if (text.size() <= kLongestRun)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype previous = 0;
    for (qsizetype next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        if (next - previous > kLongestRun)
            return true;
        previous = next;
    }
    return false;
}

Marks::Marks() : m_count(std::make_shared<int>(0))
{
}

void Marks::update(QTextBlock first, const QTextBlock &last)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const bool marked = dynamic_cast<Mark *>(block.userData()) != nullptr;
        // The length first: most blocks are far shorter than a run.
        const bool longRun = block.length() - 1 > kLongestRun && holdsLongRun(block.text());
        if (longRun && !marked)
            block.setUserData(new Mark(m_count));
        else if (!longRun && marked)
            block.setUserData(nullptr);
        if (block == last)
            break;
    }
}

} // namespace LongRuns
