/*
 * Turns a break and report type into filters and opens the prepared report for them, on a given
 * database or on the shared fixture.
 */
#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include "tests/reports/stock/layouts/support/Fixture.h"

namespace layouttest {

stock::StockFilters filtersFor(stock::Break quebra, stock::TipoRelatorio tipoRelatorio, bool agrupar)
{
    stock::StockFilters f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = tipoRelatorio;
    f.chkAgruparEnderecadas = agrupar;
    // This break alone starts with the three boxes off; the others keep the struct's defaults.
    if (quebra == stock::Break::ClassificacaoAbate)
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    return f;
}

std::unique_ptr<stock::PreparedReport> openRun(db::Database& database, const stock::StockFilters& filters)
{
    stock::RunState state;
    // The list captions must be in the state before openVariant receives it.
    state.cabecalhoSIF = QStringLiteral("<Todos>");
    state.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    return stock::openVariant(database, filters, state);
}

std::unique_ptr<stock::PreparedReport> openFixtureRun(const stock::StockFilters& filters)
{
    return openRun(Fixture::get().stand.database(), filters);
}

} // namespace layouttest
