// The variant choice table: for each break, the summary statement that feeds
// the report, the layout that prints it, the label lists of its analytic
// sub-reports and what the run binds. Data, read by the run, the layouts,
// the window and the command line alike.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace stock {

// Which of the run's parameters a variant's main statement receives.
enum class RunParameters {
    Standard,          // P_CODIGO_PRODUTO .. FILTRA_DATA_BASE (eighteen)
    WithGrouping,      // the eighteen and AGRUPA_SIF, AGRUPA_VALIDADE
    CarcassOnly,       // the eighteen less P_DESOSSA, P_MIUDO, P_SUBPRODUTO, FILTRA_DATA_BASE
    None,              // the statement's handler binds everything
};

enum class BoxType { Warning, Error, Information };

// The designed layouts, each built by one builder of the layouts folder.
enum class Layout {
    Linha, Contrato, Data, DataEmbalagem, Produto, Camara, Rastreabilidade, Grupo, TipoConservacao,
    LinhaAbate, Nomenclatura, LoteSeparacao, CamaraEnderecoSintetico, CamaraEnderecoAnalitico,
    Almoxarifado, DataFornecedor,
};
inline constexpr int kLayoutCount = 16;

// A layout's designed name ("ppReport_Contrato"), the name of the report it builds.
QString layoutName(Layout layout);

struct Variant {
    Break quebra;
    const char* caption;            // the break list's text, UTF-8: "por Contrato"
    const char* commandName;        // est03-report's --break name: "contract"
    const char* mainQuery;          // "Q_Contrato"
    Layout layout;                  // CamaraEndereco: the synthetic one
    std::optional<Layout> analyticLayout; // CamaraEndereco only: the layout of the analytic type
    const char* analyticSubReport;  // "ppSROP", or null
    const char* analyticList;       // "Q_ContratoAna", or null
    const char* addressedSubReport; // or null
    const char* addressedList;      // "Q_ContratoAnaEnderecadas", or null
    RunParameters parameters;
    int agrupaSif;                  // AGRUPA_SIF when WithGrouping
    int agrupaValidade;             // AGRUPA_VALIDADE when WithGrouping
    const char* noRowMessage;       // refusal when the statement returns no row, or null
    BoxType noRowBox;
};

// The row of a break; throws std::out_of_range for Break::None.
const Variant& variantFor(Break quebra);
// The layout a variant prints with for a report type (rgTipoRelatorio).
Layout layoutFor(const Variant& variant, TipoRelatorio tipoRelatorio);
// The statement whose current row keys a label list ("Q_Contrato" for
// "Q_ContratoAna"); empty for a statement that is no list of a variant.
QString summaryOfList(const QString& list);

} // namespace stock
