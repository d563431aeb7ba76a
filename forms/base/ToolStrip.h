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

    // Taller than the old toolkit's 37/26: a glyph above a caption needs it.
    static constexpr int kHeight = 50;
    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 40;
    static constexpr int kIconSize = 18;

private:
    QHBoxLayout* row_;
};

} // namespace forms
