// Stock by separation lot: the product layout's shape under a lot heading,
// with a fixed column arrangement.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/DatedLayout.h"
#include "reports/stock/layouts/Formats.h"

namespace stock {

using report::Align;

// Fills in a DatedDesign, lets buildDatedLayout make the bands from it, then adds the lot and
// product fields to the group header and sets the page header's handler.
std::unique_ptr<report::Report> buildLoteSeparacaoReport(const LayoutContext& context)
{
    DatedDesign d;
    d.title = QString::fromUtf8("Lote Separação (Sintético)");
    d.group = "ppGroup14";
    d.breakField = "ETIQUETA_LOTE";
    d.columns = {
        {"Qtde Caixas", 37.0, "CAIXAS", "ppLoteCaixas", format::count(), 43.1, 9.8, true,
         Align::Right},
        {"Quilos", 67.0, "PESO", "ppLotePeso", format::weight(), 64.8, 15.3, true, Align::Right},
        {QString::fromUtf8("Dt. Produção"), 84.9, "DATA_PRODUCAO", "ppLoteDataProducao",
         format::date(), 84.9, 18.0},
        {"Qtde Dias", 109.3, "QTDE_DIAS", "ppLoteQtdeDias", format::count(), 110.3, 13.2, true,
         Align::Right},
        {"SIF", 130.7, "CODIGO_SIF", "ppLoteSIF", {}, 130.7, 13.0},
        {"Data Validade", 148.4, "DATA_VALIDADE", "ppLoteValidade", format::date(), 148.4, 18.0},
    };
    d.firstList = "ppSRLoteSeparacaoAna";
    d.secondList = "ppSRLoteSeparacaoAnaEnderecadas";
    // The design has to be complete before this call; the group band and headerItemTop used below
    // exist only in its result.
    DatedLayout built = buildDatedLayout(d, context);
    report::Layout& layout = built.report->layout();

    report::Band& header = built.group->header;
    const double top = built.headerItemTop;
    const double h = lineHeight(10);
    // A lot label without a destination format reads "DD/MM/YYYY-" and the
    // product's digits and sequence: about 36 mm at 10 pt.
    addLabel(header, "ppLblLote", "Lote:", 0, top, 12, h, 10, false, Align::Right);
    // The row fills without overlap: label 0 to 12, lot 13 to 55, product code 56 to 71,
    // description 72 to 197.3.
    addText(header, "ppEtiquetaLote", "ETIQUETA_LOTE", 13, top, 42, h, 10);
    addText(header, "ppLoteCodigoProduto", "CODIGO_PRODUTO", 56, top, 15, h, 10, false, Align::Right);
    addText(header, "ppLoteDescricaoProduto", "DESCRICAO_PRODUTO", 72, top, 125.3, h, 10);

    // The handler outlives context, which buildStockReport passes as a temporary, so it captures
    // the run itself by reference and shares ownership of the texts. The run must therefore
    // outlive the report.
    PreparedReport& prepared = context.prepared;
    const HeaderDesign titles{QString::fromUtf8("Lote Separação (Sintético)"),
                              QString::fromUtf8("Lote Separação (Analítico)"), EstoqueEmRule::Standard};
    // The roles are copied because built is local; the pointers in them still lead to the report's
    // controls.
    layout.pageHeader.beforePrint = [roles = built.frame.roles, texts = context.texts, &prepared,
                                     titles](report::Band&) {
        applyStandardHeader(roles, *texts, prepared.filters(), titles);
    };
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(built.report);
}

} // namespace stock
