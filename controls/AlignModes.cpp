#include "AlignModes.h"

AlignModes::Effect AlignModes::setExitOnReturn(bool exitOnReturn)
{
    if (exitOnReturn == m_exitOnReturn)
        return {};
    Effect effect;
    // Decided before either flag changes: on while multi-line, or off while
    // single-line.
    if (exitOnReturn == m_multiLine)
        effect.recreations = 1;
    // MultiLine alone: the text keeps its line breaks and WordWrap its value.
    if (exitOnReturn)
        m_multiLine = false;
    m_exitOnReturn = exitOnReturn;
    return effect;
}

AlignModes::Effect AlignModes::setMultiLine(bool multiLine)
{
    if (multiLine == m_multiLine)
        return {};
    Effect effect;
    if (multiLine) {
        effect = setExitOnReturn(false);
    } else {
        effect.joinLines = true;
        m_wordWrap = false;
    }
    m_multiLine = multiLine;
    ++effect.recreations;
    return effect;
}

AlignModes::Effect AlignModes::setWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return {};
    m_wordWrap = wordWrap;
    Effect effect = setMultiLine(true);
    ++effect.recreations;
    return effect;
}
