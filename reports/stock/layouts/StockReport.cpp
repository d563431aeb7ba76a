/*
 * Turns a prepared run into a printable report: the header texts are gathered once, the run's
 * layout selects a builder, and the builder's handlers read run and texts while pages print.
 * StockRun owns the run together with its report and builds the latter on the first request.
 */
#include "reports/stock/layouts/StockReport.h"

#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/LayoutBuilders.h"

#include "module/data/QueryHelpers.h"

#include <stdexcept>
#include <string>

namespace stock {

namespace {

// Every layout against its builder: a layout missing here is a compiler
// warning on the switch.
std::unique_ptr<report::Report> buildLayout(Layout layout, const LayoutContext& context)
{
    switch (layout) {
    case Layout::Produto: return buildProdutoReport(context);
    case Layout::LoteSeparacao: return buildLoteSeparacaoReport(context);
    case Layout::CamaraEnderecoSintetico: return buildCamaraEnderecoSinteticoReport(context);
    case Layout::CamaraEnderecoAnalitico: return buildCamaraEnderecoAnaliticoReport(context);
    case Layout::Linha:
    case Layout::Contrato:
    case Layout::Data:
    case Layout::DataEmbalagem:
    case Layout::Camara:
    case Layout::Rastreabilidade:
    case Layout::Grupo:
    case Layout::TipoConservacao:
    case Layout::LinhaAbate:
    case Layout::Nomenclatura:
    case Layout::Almoxarifado:
    // Twelve layouts share the grid builder and differ only in the design passed to it.
    case Layout::DataFornecedor: return buildGridReport(gridDesign(layout), context);
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    throw std::invalid_argument("no stock layout " + std::to_string(int(layout)));
}

} // namespace

std::unique_ptr<report::Report> buildStockReport(PreparedReport& prepared, db::Database& database)
{
    const Layout layout = prepared.layout();
    // Shared because the page header handlers keep the texts after this function has returned.
    auto texts = std::make_shared<HeaderTexts>(headerTexts(prepared.filters(), prepared.state()));
    // Without a logo in the database, the texts stay as headerTexts made them.
    if (auto logo = module::LogotipoEmpresa(database))
        texts->logo = *logo;
    if (layout == Layout::CamaraEnderecoSintetico || layout == Layout::CamaraEnderecoAnalitico)
        texts->usuario = module::UsuarioBanco(database);
    return buildLayout(layout, LayoutContext{prepared, texts});
}

// The database is held by reference and must outlive this object.
StockRun::StockRun(std::unique_ptr<PreparedReport> prepared, db::Database& database)
    : database_(database), prepared_(std::move(prepared))
{
    // Checked once here, so prepared() and report() can dereference without a test.
    if (!prepared_)
        throw std::invalid_argument("StockRun: no prepared run");
}

report::Report& StockRun::report()
{
    if (!report_)
        report_ = buildStockReport(*prepared_, database_);
    return *report_;
}

// Defined here because destroying the unique_ptr needs the full PreparedReport, which the header
// only declares.
StockRun::~StockRun() = default;

} // namespace stock
