// Pieces every lookup dialog is made of: the white toolbar strip with its
// flat buttons, the search panel (column, comparison, text, letter case),
// the window's context menu, and the hourglass cursor held for one step.
#pragma once

#include "lookup/SearchText.h"

#include "platform/ui/Application.h"

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QAbstractItemModel;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace lookup {

// Runs handler through the application's dispatcher whenever the signal
// fires, whatever arguments it carries.
template <class Sender, class Signal>
void onSignal(Sender* sender, Signal signal, QObject* context, std::function<void()> handler)
{
    ui::onEvent(sender, signal, context, [handler = std::move(handler)](auto&&...) { handler(); });
}

// The white strip across the top of a window holding one tool bar.
class ToolStrip : public QWidget {
public:
    explicit ToolStrip(QWidget* parent);
    QToolButton* addButton(const char* name, const QString& caption, const QString& hint = {});
    // A button placed right after anchor.
    QToolButton* insertButtonAfter(QToolButton* anchor, const char* name, const QString& caption);
    void addDivider();
    QToolBar* bar() const { return bar_; }

private:
    QToolBar* bar_;
};

// Column, comparison, search text and letter-case options.
class SearchPanel : public QWidget {
public:
    SearchPanel(const QStringList& comparisonItems, QWidget* parent);
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    CaseOption caseOption() const;
};

// The window's context menu: Localizar (F3), OK (Enter), Cancela (Esc).
// The keys themselves are handled by the dialog; the menu shows them.
struct WindowMenu {
    explicit WindowMenu(QWidget* window);
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
};

// The hourglass for the life of the object, restored on every path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The read-only result grid of a lookup over its model, and the window's
// column of toolbar strip, search panel and grid.
void setUpGrid(QTableView* grid, QAbstractItemModel* model);
// Down in a search box: the focus goes to the grid, on its first row when
// none is current yet. False when the grid has no rows to go to.
bool moveIntoGrid(QTableView* grid);
void stackLookupWindow(QWidget* window, QWidget* strip, QWidget* panel, QTableView* grid);

} // namespace lookup
