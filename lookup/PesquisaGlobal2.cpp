// The second-generation single-choice lookup dialog.
#include "lookup/PesquisaGlobal2.h"

namespace lookup {

namespace {
QStringList olderOrder()
{
    QStringList items = comparisons();
    items.move(2, 0); // "Contendo", "Iniciado", "Finalizado", then the rest
    return items;
}
} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaDialog("F_PesquisaGlobal2", {540, 438}, Generation{olderOrder(), false, false, false}, parent),
      B_Pesquisa(searchButton)
{
}

db::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style)
{
    // The guard is declared before prepare, so a cancel, a result and an exception all leave
    // through it, and the returned value is read before it runs.
    CloseOnExit close{Query};
    prepare(SQL, DefaultField, DefaultOperator, Style == pgWordSearch, {});
    if (!runModal() || syncCurrentRow() < 0)
        return {};
    // ResultField counts from 1 and the query's fields from 0, so 1 reads field 0.
    return Query.field(ResultField - 1).value();
}

} // namespace lookup
