#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include <stdexcept>

namespace layouttest {

using stock::Break;

namespace {

struct Row {
    Break quebra;
    const char* statement;
    const char* layout;
};

const Row kRows[] = {
    {Break::Linha, "Q_Linha", "ppReport_Linha"},
    {Break::Contrato, "Q_Contrato", "ppReport_Contrato"},
    {Break::DataProducao, "Q_Data", "ppReport_Data"},
    {Break::DataEmbalagem, "Q_DataEmbalagem", "ppReport_DataEmbalagem"},
    {Break::Produto, "Q_Produto", "ppReport_Produto"},
    {Break::Camara, "Q_Camara", "ppReport_Camara"},
    {Break::Rastreabilidade, "Q_Rastreabilidade", "ppReport_Rastreabilidade"},
    {Break::ProdutoValidade, "Q_Produto", "ppReport_Produto"},
    {Break::ProdutoSif, "Q_Produto", "ppReport_Produto"},
    {Break::FamiliaGrupo, "Q_Grupo", "ppReport_Grupo"},
    {Break::TipoConservacao, "Q_TipoConservacao", "ppReport_TipoConservacao"},
    {Break::ClassificacaoAbate, "qryLinhaAbate", "ppReport_LinhaAbate"},
    {Break::Nomenclatura, "Q_Nomenclatura", "ppReport_Nomenclatura"},
    {Break::LoteSeparacao, "Q_LoteSeparacao", "ppReport_LoteSeparacao"},
    {Break::CamaraEndereco, "Q_CamaraEndereco", "ppR_CamaraEnderecoSintetico"},
    {Break::Almoxarifado, "Q_Almoxarifado", "ppReportAlmoxarifado"},
    {Break::DataFornecedor, "Q_DataFornecedor", "ppReport_DataFornecedor"},
};

const Row& rowOf(Break quebra)
{
    for (const Row& r : kRows)
        if (r.quebra == quebra)
            return r;
    throw std::out_of_range("no break");
}

} // namespace

QString mainStatement(Break quebra) { return QString::fromLatin1(rowOf(quebra).statement); }

QString layoutName(Break quebra, int tipoRelatorio)
{
    if (quebra == Break::CamaraEndereco && tipoRelatorio == stock::Analitico)
        return QStringLiteral("ppR_CamaraEnderecoAnalitico");
    return QString::fromLatin1(rowOf(quebra).layout);
}

stock::StockFilters filtersFor(Break quebra, int tipoRelatorio)
{
    stock::StockFilters f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = tipoRelatorio;
    if (quebra == Break::ClassificacaoAbate)
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    return f;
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

FixtureRun::FixtureRun(stock::StockFilters filters, stocktest::SummaryFilters summary)
    : filters_(std::move(filters)), main_(QStringLiteral("Data_Base"))
{
    state_.cabecalhoSIF = QStringLiteral("<Todos>");
    state_.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    stocktest::openSummary(main_, mainStatement(filters_.cmbQuebra), summary);
}

const stock::Variant& FixtureRun::variant() const { throw std::logic_error("the fixture run has no variant row"); }

QString FixtureRun::layoutName() const { return layouttest::layoutName(filters_.cmbQuebra, filters_.rgTipoRelatorio); }

} // namespace layouttest
