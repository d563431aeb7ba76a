// The white tool bar strip across the top of the module's windows: a top
// margin, the button row and a bevel line, with flat buttons whose bold navy
// caption sits under the glyph.
#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace forms {


class ToolStrip {
public:
    // Builds the strip as a child of window; the caller places Panel_ToolBar.
    explicit ToolStrip(QWidget* window);

    // Adds a button at the right end of the row.
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint);
    QFrame* addDivider(const QString& name);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;

    static constexpr int kHeight = 37;
    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 26;

private:
    QHBoxLayout* row_;
};

} // namespace forms
