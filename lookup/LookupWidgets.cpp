// The toolbar strip, search panel, context menu and wait cursor of the
// lookup dialogs.
#include "lookup/LookupWidgets.h"
#include "lookup/GridFit.h"

#include "platform/ui/ToolIcons.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lookup {

ToolStrip::ToolStrip(QWidget* parent) : QWidget(parent), bar_(new QToolBar(this))
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    // Without this a child widget does not paint its own Window colour, and the white set below
    // would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The margins below take 5 + 3 of the 52 pixels and leave 44 for the bar, enough for the 40 a
    // flatButton needs at least.
    setFixedHeight(52); // a glyph above each caption
    bar_->setObjectName(QStringLiteral("ToolBar2"));
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar_->setIconSize(QSize(18, 18));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 3);
    layout->addWidget(bar_);
}

namespace {

// Ties a button's object name to what ui::toolIcon is given for it: an icon theme name and a
// standard pixmap of the style.
struct ButtonGlyph {
    const char* button;
    const char* theme;
    QStyle::StandardPixmap fallback;
};

constexpr ButtonGlyph kGlyphs[] = {
    {"B_OK", "dialog-ok", QStyle::SP_DialogOkButton},
    {"B_Cancela", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"B_Localiza", "edit-find", QStyle::SP_FileDialogContentsView},
    {"B_Tabela", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"B_SelecionarTudo", "edit-select-all", QStyle::SP_DialogApplyButton},
};

// The name must match exactly, case included; any other gets an empty icon, and the button shows
// its caption alone.
QIcon glyphFor(const char* name)
{
    for (const ButtonGlyph& g : kGlyphs)
        if (qstrcmp(name, g.button) == 0)
            return ui::toolIcon(g.theme, g.fallback);
    return {};
}

// The name serves twice, as the object name and as the key into kGlyphs. The button belongs to the
// bar but has no place on it until the caller adds or inserts it.
QToolButton* flatButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(glyphFor(name));
    // Set on the button too, because the bar passes its style only to buttons it makes itself for
    // plain actions, not to widgets put on it.
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(65, 40);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(p);
    return b;
}
} // namespace

QToolButton* ToolStrip::addButton(const char* name, const QString& caption, const QString& hint)
{
    QToolButton* b = flatButton(bar_, name, caption, hint);
    bar_->addWidget(b);
    return b;
}

QToolButton* ToolStrip::insertButtonAfter(QToolButton* anchor, const char* name, const QString& caption)
{
    QToolButton* b = flatButton(bar_, name, caption, {});
    const QList<QAction*> actions = bar_->actions();
    // A tool bar inserts before an action, so the one following the anchor's is wanted. With a
    // button, a divider and another button, the first as anchor puts the new one before the
    // divider. When the anchor is last or not on the bar, nothing is found and the button goes to
    // the end.
    QAction* before = nullptr;
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (bar_->widgetForAction(actions[i]) == anchor)
            before = actions[i + 1];
    if (before)
        bar_->insertWidget(before, b);
    else
        bar_->addWidget(b);
    return b;
}

void ToolStrip::addDivider() { bar_->addSeparator(); }

// Only the comparison list is filled here; ComboBox1 starts without items.
SearchPanel::SearchPanel(const QStringList& comparisonItems, QWidget* parent)
    : QWidget(parent), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      Word_Search(new QLineEdit(this)), RadioMaiuscula(new QRadioButton(QStringLiteral("&Maiúsculas"), this)),
      RadioMinuscula(new QRadioButton(QStringLiteral("Mi&núsculas"), this)),
      RadioIdentico(new QRadioButton(QStringLiteral("&Idêntico"), this))
{
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    ComboBox2->addItems(comparisonItems);
    // Radio buttons with the same parent exclude one another, so with one checked at the start one
    // stays checked. Moving one to another parent would break that.
    RadioMaiuscula->setChecked(true);
    setFixedHeight(54);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(ComboBox1, 0, 0);
    grid->addWidget(ComboBox2, 0, 1);
    // The search text spans columns 2 to 4, above the three radio buttons, and column 2 takes the
    // width left over.
    grid->addWidget(Word_Search, 0, 2, 1, 3);
    grid->addWidget(RadioMaiuscula, 1, 2);
    grid->addWidget(RadioMinuscula, 1, 3);
    grid->addWidget(RadioIdentico, 1, 4);
    grid->setColumnStretch(2, 1);
}

CaseOption SearchPanel::caseOption() const
{
    if (RadioMinuscula->isChecked())
        return CaseOption::Lower;
    if (RadioIdentico->isChecked())
        return CaseOption::Exact;
    // Upper is what remains, so it also answers if no button were checked.
    return CaseOption::Upper;
}

WindowMenu::WindowMenu(QWidget* window) : PopupMenu1(new QMenu(window))
{
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [&](const char* name, const QString& text, QKeySequence key) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        // Only shown in the menu: the dialog's key handler runs the keys so
        // that they reach the same handlers from every control.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    Pesquisar1 = item("Pesquisar1", QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = item("OK1", QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = item("Cancela1", QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context and a child of the window, so the captured pointers are
    // not used after either is gone. The point arrives in the window's coordinates, while popup()
    // wants the screen's.
    QObject::connect(window, &QWidget::customContextMenuRequested, PopupMenu1,
                     [menu = PopupMenu1, window](const QPoint& at) { menu->popup(window->mapToGlobal(at)); });
}

// Override cursors stack, so nested WaitCursors are fine: each destructor takes off one, also when
// an exception leaves the scope, and the normal cursor returns with the outermost.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void setUpGrid(QTableView* grid, QAbstractItemModel* model)
{
    grid->setObjectName(QStringLiteral("DBGrid1"));
    // Must come before the GridFit below, which connects to the model it finds when it is made and
    // does not notice a later setModel().
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->verticalHeader()->hide();
    // The grid owns it as its parent, so nothing else has to keep the pointer. Call this once per
    // grid, or two of them would size the same columns.
    new GridFit(grid);
}

// False means there is no row to go to, and the focus stays where it was.
bool moveIntoGrid(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0)
        return false;
    grid->setFocus();
    // A current cell is kept, so coming back to the grid does not lose the user's place.
    if (!grid->currentIndex().isValid()) {
        // With single selection the first row is selected along with becoming current. In the
        // other modes only the current cell moves, and the rows already marked stay as they are.
        const auto how = grid->selectionMode() == QAbstractItemView::SingleSelection
                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                             : QItemSelectionModel::NoUpdate;
        grid->selectionModel()->setCurrentIndex(model->index(0, 0), how);
    }
    return true;
}

// The window must not have a layout yet; the three widgets become its children.
void stackLookupWindow(QWidget* window, QWidget* strip, QWidget* panel, QTableView* grid)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(panel);
    // Only the grid stretches. With a ToolStrip of 52 and a SearchPanel of 54 pixels, a window 600
    // high leaves it 494.
    layout->addWidget(grid, 1);
}

} // namespace lookup
