// The accounting-inconsistency listing: the inconsistencies the server
// recorded for the last failed on-line accounting run, in a grid with a row
// count, and a print button. The error dialog creates, shows and releases it.
#pragma once

#include "forms/base/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <memory>

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace forms {


class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QToolButton* B_Imprime;
    db::Query Q_Inconsistencia;
    QTableView* cxGrid1;
    QLabel* footerCount; // "Total:" and the row count, under the first column
    std::unique_ptr<report::Report> Relatorio;

    // Closes and reopens the query and refreshes the grid.
    void reopen();
    void B_ImprimeClick();
    void RelatorioBeforePrint();

    // The grid shows this many characters of a description.
    static constexpr int kGridDescription = 250;

private:
    void FormCreate();
    void fillGrid();

    QStandardItemModel* model_;
};

} // namespace forms
