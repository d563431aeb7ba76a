// The newest single-choice lookup dialog.
#include "lookup/PesquisaGlobal5.h"

namespace lookup {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PesquisaDialog("F_PesquisaGlobal5", {540, 438}, Generation{comparisons(), true, true, true}, parent),
      B_Localiza(searchButton)
{
}

db::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const QString& OrderField)
{
    CloseOnExit close{Query};
    prepare(SQL, DefaultField, DefaultOperator, Style == pgWordSearch, OrderField);
    // A cancel skips syncCurrentRow. An accepted dialog without a current row also ends here, so a
    // null result does not by itself prove that the user cancelled.
    if (!runModal() || syncCurrentRow() < 0)
        return {};
    // ResultField 2 reads field 1.
    return Query.field(ResultField - 1).value();
}

} // namespace lookup
