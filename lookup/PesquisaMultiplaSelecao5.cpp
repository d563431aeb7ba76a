// The multiple-selection lookup dialog.
#include "lookup/PesquisaMultiplaSelecao5.h"

#include "platform/ui/Application.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace lookup {

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget* parent)
    : PesquisaDialog("F_PesquisaMultiplaSelecao5", {506, 360}, Generation{comparisons(), true, true, true}, parent),
      B_Localiza(searchButton)
{
    // Extended selection lets Ctrl and Shift add rows to the selection; markedRows reads the
    // result.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    B_SelecionarTudo = Panel_ToolBar->insertButtonAfter(B_Cancela, "B_SelecionarTudo", QStringLiteral("Selecionar &Tudo"));
    B_SelecionarTudo->setFixedWidth(120);
    onSignal(B_SelecionarTudo, &QToolButton::clicked, this, [this] { B_SelecionarTudoClick(); });
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick()
{
    const int rows = DataSource1.rowCount();
    if (rows == 0)
        return;
    Query.first();
    // The selection spans the corner cells: three rows of two columns run from (0, 0) to (2, 1).
    // An empty grid has no such cells, hence the early return.
    const QItemSelection all(DataSource1.index(0, 0), DataSource1.index(rows - 1, DataSource1.columnCount() - 1));
    DBGrid1->selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell to the last row without touching the selection just made.
    DBGrid1->selectionModel()->setCurrentIndex(DataSource1.index(rows - 1, 0), QItemSelectionModel::NoUpdate);
}

QList<int> TF_PesquisaMultiplaSelecao5::markedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model does not promise grid order, so rows marked as 5, 1, 3 are sorted to 1,
    // 3, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao5::Open(const QString& SQL, int ResultField, int DefaultField,
                                                             int DefaultOperator, pgStyleMultiplaSelecao Style,
                                                             const QString& OrderField)
{
    CloseOnExit close{Query};
    // Marks left from an earlier use must not count as choices in this one.
    DBGrid1->clearSelection();
    prepare(SQL, DefaultField, DefaultOperator, Style == pgWordSearchMultiplaSelecao, OrderField);
    if (!runModal())
        return std::nullopt;
    QStringList chosen;
    auto take = [&](int row) {
        Query.moveTo(row);
        chosen << Query.field(ResultField - 1).asString();
    };
    // The marks are copied before take starts moving the query from row to row.
    const QList<int> marked = markedRows();
    // When the search itself closed the dialog, the user had no chance to mark anything, so the
    // first row is the result.
    if (closedBySearch())
        take(0);
    else
        for (int row : marked)
            take(row);
    return chosen;
}

} // namespace lookup
