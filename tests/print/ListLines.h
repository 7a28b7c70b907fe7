#pragma once

#include "DisplayLineSource.h"

#include <QStringList>

#include <functional>

// A list whose display lines are given outright; a hook runs as each line is read.
class ListLines final : public DisplayLineSource
{
public:
    explicit ListLines(QStringList lines = {}) : m_lines(std::move(lines)) {}

    std::function<void(int index)> onRead;

    int displayLineCount() const override { return int(m_lines.size()); }
    QString displayLine(int index) const override
    {
        if (onRead)
            onRead(index);
        return m_lines.at(index);
    }

private:
    QStringList m_lines;
};
