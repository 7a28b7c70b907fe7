#pragma once

#include <QString>

// What the printer needs from the list: its lines as the list displays them,
// wrapped lines counted once per display line. Each line is fetched only when
// it is printed, so a list that changes during a job shows in the rest of it.
class DisplayLineSource
{
public:
    virtual ~DisplayLineSource() = default;
    virtual int displayLineCount() const = 0;
    virtual QString displayLine(int index) const = 0;
};
