#pragma once

#include <QFrame>
#include <QWidget>

// The panel that holds the tool buttons. To a screen reader it is a tool bar,
// not an anonymous filler, though it is laid out by hand like the rest of the
// control bar.
class ToolBarPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarPanel(QWidget *parent = nullptr);
};

// The rule between two groups of tool buttons, announced as a separator.
class ToolSeparator : public QFrame
{
    Q_OBJECT

public:
    explicit ToolSeparator(QWidget *parent = nullptr);
};
