// The root of the module's ordinary windows, TF_Global_Form5 (the white tool
// bar strip above a client area), and TF_Single_Form5, which adds the close
// button, Esc through the window's menu, Enter-as-Tab and field exit rules.
#pragma once

#include "forms/base/FieldExitRules.h"
#include "forms/base/ToolStrip.h"

#include <QDialog>

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace forms {

class KeyPreview;

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    // Where a descendant lays out its controls, below the strip.
    QWidget* clientArea() const { return client_; }

protected:
    ToolStrip strip_;

private:
    QWidget* client_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    void B_SairClick() { close(); }
    // Presses B_Sair, so Esc closes the window the way the button does.
    void Sair1Click();
    // Enter-as-Tab; true when the key was consumed.
    bool FormKeyPress(QKeyEvent* Key);

    FieldExitRules& exitRules() { return exitRules_; }

private:
    FieldExitRules exitRules_;
    KeyPreview* keyPreview_;
};

} // namespace forms
