// The newest single-choice lookup: a search window over the caller's
// statement that returns one column of the row the user picks.
#pragma once

#include "lookup/PesquisaDialog.h"

namespace lookup {

class TF_PesquisaGlobal5 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    QToolButton* B_Localiza;

    // Shows the statement's rows; the value of column ResultField (from 1)
    // of the chosen row, or null when the user cancelled. The query is
    // closed when Open returns. A statement the database rejects throws.
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString& OrderField = {});
};

} // namespace lookup
