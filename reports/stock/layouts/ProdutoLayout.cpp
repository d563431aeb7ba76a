// Stock by product and production date (breaks 4, 7 and 8): the SIF and
// validity columns come and go by the break, and the day columns close up.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/DatedLayout.h"
#include "reports/stock/layouts/Formats.h"

namespace stock {

using report::Align;

// Builds all seven columns once, whichever break is chosen, and leaves it to the page header's
// handler to arrange them for that break.
std::unique_ptr<report::Report> buildProdutoReport(const LayoutContext& context)
{
    const QString dt = QString::fromUtf8("Dt. Produção");
    DatedDesign d;
    d.title = QString::fromUtf8("Estoque Físico por Produto e Data de Produção (Sintético)");
    d.group = "ppGroup7";
    d.breakField = "N_CODIGO_PRODUTO";
    // The control names given here are looked up again below; change them in both places.
    d.columns = {
        {"Qtde Caixas", 37.0, "CAIXAS", "ppCaixas", format::count(), 43.1, 9.8, true, Align::Right},
        {"Quilos", 67.0, "PESO", "ppPeso", format::weight(), 64.8, 15.3, true, Align::Right},
        {dt, 84.9, "DATA_PRODUCAO", "ppDataProducao", format::date(), 84.9, 18.1},
        {"SIF", 105.0, "CODIGO_SIF", "ppCodigoSIF", {}, 105.0, 13.0},
        {QString::fromUtf8("Dias Produção"), 119.8, "QTDE_DIAS", "ppQtdeDias", format::count(), 126.9,
         13.2, true, Align::Right},
        {"Dias Validade", 143.2, "DIAS_VALIDADE", "ppDiasValidade", format::count(), 150.3, 13.2,
         false, Align::Right},
        {"Data Validade", 169.8, "DATA_VALIDADE", "ppDBTextValidade", format::date(), 169.8, 18.0},
    };
    d.firstList = "ppSRProdutoAna";
    d.secondList = "ppSRProdutoAnaEnderecadas";
    DatedLayout built = buildDatedLayout(d, context);
    report::Layout& layout = built.report->layout();

    report::Band& header = built.group->header;
    // The code ends at 13.5 and the description starts at 15, both on the group header's own line,
    // level with headerItemTop.
    addText(header, "ppCodigoProduto", "CODIGO_PRODUTO", 0, built.headerItemTop, 13.5, lineHeight(10), 10, false,
            Align::Right);
    addText(header, "ppDescricaoProduto", "DESCRICAO_PRODUTO", 15, built.headerItemTop, 150, lineHeight(10), 10);

    // Holds the four columns that depend on the break, each as heading and field so that the two
    // can be changed together. Boxes, weight and production date are not handed over.
    ProductColumns columns;
    // A column's heading is named after its field control with "Titulo" added. These lookups work
    // only after buildDatedLayout has made the controls.
    columns.sifCaption = &layout.control<report::Label>("ppCodigoSIFTitulo");
    columns.sif = &layout.control<report::DBText>("ppCodigoSIF");
    columns.validadeCaption = &layout.control<report::Label>("ppDBTextValidadeTitulo");
    columns.validade = &layout.control<report::DBText>("ppDBTextValidade");
    columns.diasProducaoCaption = &layout.control<report::Label>("ppQtdeDiasTitulo");
    columns.diasProducao = &layout.control<report::DBText>("ppQtdeDias");
    columns.diasValidadeCaption = &layout.control<report::Label>("ppDiasValidadeTitulo");
    columns.diasValidade = &layout.control<report::DBText>("ppDiasValidade");

    PreparedReport& prepared = context.prepared;
    // Roles and columns are captured by value since both are locals; the run is captured by
    // reference and must outlive the report.
    layout.pageHeader.beforePrint = [roles = built.frame.roles, texts = context.texts, &prepared,
                                     columns](report::Band&) {
        const StockFilters& f = prepared.filters();
        // The break is read when the header prints, not when the layout is built, and the same
        // value picks both titles and columns, so they agree.
        applyStandardHeader(roles, *texts, f, productHeaderDesign(f.cmbQuebra));
        arrangeProductColumns(columns, f.cmbQuebra);
    };
    return std::move(built.report);
}

} // namespace stock
