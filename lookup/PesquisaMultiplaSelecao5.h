// The multiple-selection lookup: the single-choice search window whose grid
// lets the user mark several rows; it returns the chosen column of every
// marked row. Created for one use and released by the caller.
#pragma once

#include "lookup/PesquisaDialog.h"

#include <optional>

namespace lookup {

enum pgStyleMultiplaSelecao { pgSingleMultiplaSelecao, pgWordSearchMultiplaSelecao };

class TF_PesquisaMultiplaSelecao5 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget* parent = nullptr);

    db::Query& QueryConsulta = Query;
    QToolButton* B_Localiza;
    QToolButton* B_SelecionarTudo;

    // The values (as texts) of column ResultField (from 1) of the marked
    // rows in grid order; an empty list when none is marked; nothing when
    // the user cancelled. A statement the database rejects throws.
    std::optional<QStringList> Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyleMultiplaSelecao Style, const QString& OrderField = {});

    void B_SelecionarTudoClick();

private:
    QList<int> markedRows() const;
};

} // namespace lookup
