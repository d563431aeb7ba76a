// The shared search window of the single-choice and multiple-selection
// lookups.
#include "lookup/PesquisaDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace lookup {

namespace {
bool isRowId(const QString& name) { return name.toUpper() == QLatin1String("ROWID"); }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
void run(const std::function<void()>& handler) { ui::Application::instance().dispatch(handler); }

// A button inside a tool bar is shown or hidden through its action: the bar
// shows its widgets again whatever setVisible said.
void showButton(ToolStrip* strip, QToolButton* button, bool visible)
{
    for (QAction* a : strip->bar()->actions())
        if (strip->bar()->widgetForAction(a) == button) {
            a->setVisible(visible);
            return;
        }
    button->setVisible(visible);
}
} // namespace

PesquisaDialog::PesquisaDialog(const char* name, QSize clientSize, Generation generation, QWidget* parent)
    : QDialog(parent), Panel_ToolBar(new ToolStrip(this)), Panel1(new SearchPanel(generation.comparisons, this)),
      DBGrid1(new QTableView(this)), menu(this), generation_(std::move(generation))
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(clientSize);

    B_OK = Panel_ToolBar->addButton("B_OK", QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->addButton("B_Cancela", QStringLiteral("&Cancela"));
    if (generation_.searchInToolbar) {
        Panel_ToolBar->addDivider();
        searchButton = Panel_ToolBar->addButton("B_Localiza", QStringLiteral("&Localizar"),
                                                QStringLiteral("Localiza um registro"));
    } else {
        searchButton = new QToolButton(Panel1);
        searchButton->setObjectName(QStringLiteral("B_Pesquisa"));
        searchButton->setText(QStringLiteral("&Pesquisar"));
        static_cast<QGridLayout*>(Panel1->layout())->addWidget(searchButton, 1, 0);
    }
    searchButton->setEnabled(false);
    B_Tabela = Panel_ToolBar->addButton("B_Tabela", QStringLiteral("&Tabela"));
    showButton(Panel_ToolBar, B_Tabela, false);

    setUpGrid(DBGrid1, &DataSource1);
    stackLookupWindow(this, Panel_ToolBar, Panel1, DBGrid1);

    PopupMenu2 = new QMenu(Panel1->Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    localizar1->setObjectName(QStringLiteral("Localizar1"));
    localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    localizar1->setShortcutContext(Qt::WidgetShortcut);
    Panel1->Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1->Word_Search, &QWidget::customContextMenuRequested, PopupMenu2,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->Word_Search->mapToGlobal(at)); });
    Panel1->Word_Search->installEventFilter(this);

    onSignal(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    onSignal(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    onSignal(searchButton, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    onSignal(localizar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    onSignal(menu.Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    onSignal(menu.OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    onSignal(menu.Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    onSignal(Panel1->Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    onSignal(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::onEvent(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { DBGrid1TitleClick(Query.columnName(section)); });
}

PesquisaDialog::~PesquisaDialog() = default;

void PesquisaDialog::prepare(const QString& sql, int defaultField, int defaultOperator, bool wordSearch,
                             const QString& orderField)
{
    closedBySearch_ = false;
    Query.close();
    Query.clearParams();
    Query.setLines(wrapStatement(sql, orderField));
    openQuery();

    showButton(Panel_ToolBar, searchButton, wordSearch);
    Panel1->setVisible(wordSearch);
    menu.Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        QComboBox* columns = Panel1->ComboBox1;
        columns->clear();
        for (int i = 0; i < Query.fieldCount(); ++i)
            columns->addItem(Query.columnName(i));
        columns->setCurrentIndex(defaultField - 1);
        if (generation_.hideRowId)
            for (int i = columns->count() - 1; i >= 0; --i)
                if (isRowId(columns->itemText(i)))
                    columns->removeItem(i);
        Panel1->ComboBox2->setCurrentIndex(defaultOperator - 1);
    }
    tag_ = wordSearch ? 1 : 0;
    Word_SearchChange();
}

bool PesquisaDialog::runModal()
{
    const int result = ui::prompts().execDialog(*this);
    hide();
    return result == Accepted;
}

void PesquisaDialog::openQuery()
{
    try {
        Query.open();
    } catch (...) {
        DataSource1.reload();
        throw;
    }
    DataSource1.reload();
    QueryAfterOpen();
}

void PesquisaDialog::QueryAfterOpen()
{
    for (int i = 0; i < Query.fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, generation_.hideRowId && isRowId(Query.columnName(i)));
}

void PesquisaDialog::FormShow()
{
    if (tag_ == 1) {
        Panel1->Word_Search->setFocus();
        Panel1->Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void PesquisaDialog::Word_SearchChange() { searchButton->setEnabled(!Panel1->Word_Search->text().isEmpty()); }

void PesquisaDialog::B_LocalizaClick()
{
    WaitCursor wait;
    const Condition condition =
        searchCondition(Panel1->ComboBox1->currentText(), Panel1->caseOption(), Panel1->ComboBox2->currentText(),
                        Panel1->Word_Search->text());
    Query.setLines(replaceCondition(Query.lines(), condition.line));
    Query.setString(QLatin1String(kSearchParam), condition.value);
    openQuery();
    finishSearch();
}

void PesquisaDialog::finishSearch()
{
    const int rows = Query.recordCount();
    if (rows == 0)
        return;
    makeCurrent(0);
    if (rows == 1 && generation_.oneRowCloses && searchMayClose_) {
        closedBySearch_ = true;
        B_OKClick();
        return;
    }
    if (rows > 1)
        ui::abortSilently(); // the user chooses in the grid
}

void PesquisaDialog::DBGrid1TitleClick(const QString& fieldName)
{
    if (fieldName.isEmpty() || !generation_.titleSorts)
        return;
    WaitCursor wait;
    Query.setLines(replaceSorting(Query.lines(), fieldName));
    openQuery();
}

void PesquisaDialog::makeCurrent(int row)
{
    Query.moveTo(row);
    const QModelIndex cell = DataSource1.index(row, 0);
    const auto how = DBGrid1->selectionMode() == QAbstractItemView::SingleSelection
                         ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                         : QItemSelectionModel::NoUpdate;
    DBGrid1->selectionModel()->setCurrentIndex(cell, how);
}

int PesquisaDialog::syncCurrentRow()
{
    if (!Query.isOpen() || DataSource1.rowCount() == 0)
        return -1;
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    Query.moveTo(row);
    return row;
}

void PesquisaDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    run([this] { FormShow(); });
}

void PesquisaDialog::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event->key()))
        run([this] { B_OKClick(); });
    else if (event->key() == Qt::Key_Escape)
        run([this] { B_CancelaClick(); });
    else if (event->key() == Qt::Key_F3 && menu.Pesquisar1->isEnabled())
        run([this] { B_LocalizaClick(); });
    else
        return QDialog::keyPressEvent(event);
    event->accept();
}

bool PesquisaDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1->Word_Search && event->type() == QEvent::KeyPress
        && isEnter(static_cast<QKeyEvent*>(event)->key())) {
        // When the search ends silently (several rows) the focus stays here.
        run([this] {
            B_LocalizaClick();
            DBGrid1->setFocus();
        });
        return true;
    }
    if (watched == Panel1->Word_Search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && moveIntoGrid(DBGrid1))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
