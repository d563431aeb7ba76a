// The second generation of the single-choice lookup: the search button sits
// in the search panel, "Contendo" leads the comparisons, ROWID is offered,
// and a search that finds one row leaves the dialog open.
#pragma once

#include "lookup/PesquisaDialog.h"

namespace lookup {

class TF_PesquisaGlobal2 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QToolButton* B_Pesquisa;

    // As TF_PesquisaGlobal5::Open, without a sorting column.
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
};

} // namespace lookup
