// The report-filter lookup: a search window for code tables with an active
// flag. It lists active rows, inactive ones (in red) or both, can let the
// user tick several rows in a check-box column whose ticks live only in the
// query's local cache, and returns the chosen codes as texts. It is set up
// through one parameter record, reset after every use.
#pragma once

#include "lookup/PesquisaDialog.h"

#include <optional>

class QCheckBox;

namespace lookup {

struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;     // from 1, not counting the tick column
    int DefaultField = 2;    // from 1 in the search list
    int DefaultOperator = 3; // "Contendo"
    QString nomeCampoAtivo;  // the active-flag column (1 active, 0 inactive)
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false; // first column SEL feeds the ticks
};

inline constexpr int kReportGridColumns = 9;
inline constexpr const char* kBothUnchecked = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";

class TF_PesquisaGlobal5Report : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;
    void ReiniciaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

    QToolButton* B_Localiza;
    QTableView* cxGrid1;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    // The chosen codes, or nothing when the user cancelled. The parameters
    // are reset on every path; a statement the database rejects throws.
    std::optional<QStringList> Open();

    void B_LocalizaClick() override;
    void chkAtivosClick() { B_LocalizaClick(); }
    void chkInativosClick() { B_LocalizaClick(); }
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }

protected:
    void FormShow() override;
    void QueryAfterOpen() override;

private:
    void MontaConsulta();
    QStringList statementLines(const QString& conditionLine, const QString& activeLine) const;
    QString activeLine() const;
    void setUpGrid();
    QStringList chosenCodes();
    // Sets every tick from its old state, in the grid's row order.
    template <class F>
    void retick(F newState);

    bool multiple_ = false;
    QString activeField_;
};

} // namespace lookup
