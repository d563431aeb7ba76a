#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include "tests/reports/stock/layouts/support/Fixture.h"

namespace layouttest {

stock::StockFilters filtersFor(stock::Break quebra, int tipoRelatorio, bool agrupar)
{
    stock::StockFilters f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = tipoRelatorio;
    f.chkAgruparEnderecadas = agrupar;
    if (quebra == stock::Break::ClassificacaoAbate)
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    return f;
}

std::unique_ptr<stock::PreparedReport> openFixtureRun(const stock::StockFilters& filters)
{
    stock::RunState state;
    state.cabecalhoSIF = QStringLiteral("<Todos>");
    state.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    return stock::openVariant(Fixture::get().stand.database(), filters, state);
}

stocktest::SummaryFilters summaryFor(const stock::StockFilters& f)
{
    stocktest::SummaryFilters s;
    s.quebra = stock::breakIndex(f.cmbQuebra);
    s.tipoRelatorio = f.rgTipoRelatorio;
    s.tendal = f.chkTendal;
    s.desossa = f.chkDesossa;
    s.miudo = f.chkMiudos;
    s.subProduto = f.chkSubProduto;
    s.diaIni = f.EdtDiasEstoqueIni.toLongLong();
    s.diaFim = f.EdtDiasEstoqueFim.toLongLong();
    s.producaoBloqueada = f.grpbxProducaoBloqueada;
    s.disponivelVenda = f.chkListarSomenteCaixasDisponivel;
    return s;
}

} // namespace layouttest
