// The root window and the single window of the module.
#include "forms/base/C_Form5.h"

#include "forms/base/KeyPreview.h"
#include "platform/ui/Application.h"
#include "platform/ui/EnterAsTab.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

// Builds the module's window in two layers: the first stacks the strip above a client area, the
// second adds closing, a context menu and key handling. Closing runs along one path: Sair1Click
// presses B_Sair, whose click calls close(). Keys reach FormKeyPress through the KeyPreview filter
// before the focused control handles them. The strip is made in the initializer list, so its
// panels exist when the body copies their pointers and lays them out.
TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent), strip_(this)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Panel_ToolBar = strip_.Panel_ToolBar;
    Panel_TopToolBar = strip_.Panel_TopToolBar;
    ToolBar1 = strip_.ToolBar1;
    Bevel_Panel = strip_.Bevel_Panel;
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Panel_Client"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel_ToolBar);
    column->addWidget(client_, 1);
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent), exitRules_(this)
{
    // Dropping the fixed-size hint makes this window resizable; the other flags of the root window
    // are kept.
    setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMinimizeButtonHint);
    B_Sair = strip_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    ui::onEvent(B_Sair, &QToolButton::clicked, this, [this](auto&&...) { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // Alt+F4 too: without a window manager nothing else would close the window.
    Sair1->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_F4)});
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works while the menu is closed
    ui::onEvent(Sair1, &QAction::triggered, this, [this](auto&&...) { Sair1Click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    keyPreview_ = new KeyPreview(this, [this](QWidget*, QKeyEvent* key) { return FormKeyPress(key); });
}

// QToolButton::click() does nothing while the button is disabled, so disabling B_Sair blocks Esc
// and Alt+F4 here as well.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

bool TF_Single_Form5::FormKeyPress(QKeyEvent* Key)
{
    const bool enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out. Shift+Enter or
    // Ctrl+Enter returns false and goes on to the focused control.
    if (!enter || (Key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    bool consumed = false;
    ui::Application::instance().dispatch([&] { consumed = ui::EnterAsTab::handleEnter(focusWidget()); });
    return consumed;
}

} // namespace forms
