#include "reports/stock/layouts/StockReport.h"

#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/LayoutBuilders.h"

#include "module/data/QueryHelpers.h"

#include <stdexcept>

namespace stock {

namespace {

const QString kProduto = QStringLiteral("ppReport_Produto");
const QString kLoteSeparacao = QStringLiteral("ppReport_LoteSeparacao");
const QString kCamaraEnderecoSintetico = QStringLiteral("ppR_CamaraEnderecoSintetico");
const QString kCamaraEnderecoAnalitico = QStringLiteral("ppR_CamaraEnderecoAnalitico");

} // namespace

QStringList stockLayoutNames()
{
    QStringList names;
    for (const GridDesign& d : gridDesigns())
        names << d.name;
    names << kProduto << kLoteSeparacao << kCamaraEnderecoSintetico << kCamaraEnderecoAnalitico;
    return names;
}

std::unique_ptr<report::Report> buildStockReport(PreparedReport& prepared, db::Database& database)
{
    const QString name = prepared.layoutName();
    auto texts = std::make_shared<HeaderTexts>(headerTexts(prepared.filters(), prepared.state()));
    if (auto logo = module::LogotipoEmpresa(database))
        texts->logo = *logo;
    const bool chamberAndAddress = name == kCamaraEnderecoSintetico || name == kCamaraEnderecoAnalitico;
    if (chamberAndAddress)
        texts->usuario = module::UsuarioBanco(database);
    const LayoutContext context{prepared, texts};

    if (const GridDesign* grid = gridDesign(name))
        return buildGridReport(*grid, context);
    if (name == kProduto)
        return buildProdutoReport(context);
    if (name == kLoteSeparacao)
        return buildLoteSeparacaoReport(context);
    if (name == kCamaraEnderecoSintetico)
        return buildCamaraEnderecoSinteticoReport(context);
    if (name == kCamaraEnderecoAnalitico)
        return buildCamaraEnderecoAnaliticoReport(context);
    throw std::invalid_argument("No stock layout named " + name.toStdString());
}

StockRun::StockRun(std::unique_ptr<PreparedReport> prepared, db::Database& database)
    : prepared_(std::move(prepared)), report_(buildStockReport(*prepared_, database))
{
}

StockRun::~StockRun() = default;

} // namespace stock
