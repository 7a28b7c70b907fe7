#pragma once

// The aligned edit's Enter and line settings and the rules that tie them:
// ExitOnReturn and MultiLine are never both on; MultiLine off clears WordWrap
// and joins the lines; WordWrap, either way, switches MultiLine on. Writing a
// setting's own value does nothing. Each write answers what the field must do.
class AlignModes
{
public:
    struct Effect
    {
        // How often the creation style is to be applied anew.
        int recreations = 0;
        // The text loses its line breaks.
        bool joinLines = false;
        bool operator==(const Effect &) const = default;
    };

    bool exitOnReturn() const { return m_exitOnReturn; }
    bool multiLine() const { return m_multiLine; }
    bool wordWrap() const { return m_wordWrap; }

    Effect setExitOnReturn(bool exitOnReturn);
    Effect setMultiLine(bool multiLine);
    Effect setWordWrap(bool wordWrap);

private:
    bool m_exitOnReturn = false;
    bool m_multiLine = false;
    bool m_wordWrap = false;
};
