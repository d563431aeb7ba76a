// The label lists under the rows of their summary statements, as an analytic
// report with "Agrupar Etiquetas Endereçadas" prints them: the keys come
// from the summary's current row, and the two lists of a row together hold
// each label once, as many boxes and kilograms as the row counts. Where a
// list does not restrict by one of the summary's grouping columns (packing
// day, expiry, carcass quality, nomenclature, separation lot) a row's lists
// hold at least its boxes.
#include "tests/reports/stock/core/support/LabelListBinding.h"
#include "tests/reports/stock/core/support/SummaryBinding.h"

#include "reports/stock/core/StatementCatalogue.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace labellist;

namespace {

Opt integerOf(db::Query& q, const char* column)
{
    const db::Field f = q.fieldByName(QLatin1String(column));
    return f.isNull() ? Opt() : Opt(f.asInteger());
}

std::optional<QString> textOf(db::Query& q, const char* column)
{
    const db::Field f = q.fieldByName(QLatin1String(column));
    return f.isNull() || f.asString().isEmpty() ? std::nullopt : std::optional<QString>(f.value().toText());
}

struct Break {
    const char* summary;
    const char* list;
    int quebra;
    bool exact; // the list's keys are the summary's grouping
    std::function<void(db::Query&, RowKeys&)> keys;
};

void PrintTo(const Break& b, std::ostream* os) { *os << b.summary << " break " << b.quebra; }

void line(db::Query& q, RowKeys& k) { k.linha = integerOf(q, "SEQUENCIAL_LINHA"); }
void productionDay(db::Query& q, RowKeys& k) { k.dia = q.fieldByName("DATA_PRODUCAO").asDayNumber(); }

const Break kBreaks[] = {
    {"Q_Linha", "Q_LinhaAna", 0, true, line},
    {"Q_Contrato", "Q_ContratoAna", 1, true, [](db::Query& q, RowKeys& k) { k.contrato = integerOf(q, "ID_ORDEM_VENDA"); }},
    {"Q_Data", "Q_DataAna", 2, true, productionDay},
    {"Q_DataEmbalagem", "Q_DataEmbalagemAna", 3, false, productionDay},
    {"Q_Produto", "Q_ProdutoAna", 4, false, productionDay},
    {"Q_Produto", "Q_ProdutoAna", 8, false,
     [](db::Query& q, RowKeys& k) {
         productionDay(q, k);
         k.sif = integerOf(q, "CODIGO_SIF");
     }},
    {"Q_Camara", "Q_CamaraAna", 5, true, [](db::Query& q, RowKeys& k) { k.camara = integerOf(q, "CODIGO_CAMARA"); }},
    {"Q_Rastreabilidade", "Q_RastreabilidadeAna", 6, true,
     [](db::Query& q, RowKeys& k) {
         line(q, k);
         k.rastreabilidade = textOf(q, "RASTREABILIDADE_ORIGINAL");
     }},
    {"Q_Grupo", "Q_GrupoAna", 9, true, [](db::Query&, RowKeys&) {}},
    {"Q_TipoConservacao", "Q_TipoConservacaoAna", 10, true, [](db::Query&, RowKeys&) {}},
    {"qryLinhaAbate", "qryLinhaAbateAnalitico", 11, false, line},
    {"Q_Nomenclatura", "Q_NomenclaturaAna", 12, false, line},
    {"Q_LoteSeparacao", "Q_LoteSeparacaoAna", 13, false, productionDay},
    {"Q_Almoxarifado", "Q_AlmoxarifadoAna", 15, true,
     [](db::Query& q, RowKeys& k) { k.almoxarifado = integerOf(q, "CODIGO_ALMOXARIFADO"); }},
    {"Q_DataFornecedor", "Q_DataAnaFornecedor", 16, true,
     [](db::Query& q, RowKeys& k) {
         productionDay(q, k);
         k.fornecedor = textOf(q, "FORNECEDOR");
     }},
};

Filters listFilters(const stocktest::SummaryFilters& s)
{
    Filters f;
    f.empresa = s.empresa;
    f.linha = s.linha;
    f.contrato = s.contrato;
    f.camara = s.camara;
    f.periodo = s.periodo;
    f.embalagem = s.embalagem;
    f.almoxarifado = s.almoxarifado;
    f.conservacao = s.conservacao;
    f.disponivelVenda = s.disponivelVenda;
    f.lotes = s.lotes;
    f.sifs = s.sifs;
    f.mix = s.mix;
    f.especies = s.especies;
    f.dataBase = s.dataBase;
    f.tendal = s.tendal;
    f.desossa = s.desossa;
    f.miudo = s.miudo;
    f.subProduto = s.subProduto;
    f.diaIni = s.diaIni;
    f.diaFim = s.diaFim;
    f.producaoBloqueada = s.producaoBloqueada;
    f.quebraSif = s.quebra == 8;
    f.agruparEnderecadas = true;
    return f;
}

struct Listed {
    std::map<qint64, int> ids;
    qint64 boxes = 0;
    double kilos = 0;
};

void collect(db::Query& q, bool byCaixa, Listed& into)
{
    const int id = q.fieldIndex(byCaixa ? QStringLiteral("NUMERO_CAIXA") : QStringLiteral("ID"));
    const int peso = q.fieldIndex(QStringLiteral("PESO"));
    for (q.first(); !q.eof(); q.next()) {
        ++into.ids[q.currentInteger(id)];
        ++into.boxes;
        into.kilos += q.currentFloat(peso);
    }
}

// Walks every step-th row of the break's summary and checks its lists;
// returns the summary's row count.
int checkBreak(StockDatabase& stand, const Break& b, stocktest::SummaryFilters sf, int step)
{
    sf.quebra = b.quebra;
    db::Query summary(&stand.database());
    stocktest::openSummary(summary, QString::fromLatin1(b.summary), sf);
    const int rows = summary.recordCount();

    const Filters f = listFilters(sf);
    writeValueLists(f);
    const ListSpec& analytic = labelList(QString::fromLatin1(b.list));
    const ListSpec* twin = addressedTwin(analytic);
    const bool byCaixa = !analytic.hasId || (twin && !twin->hasId);
    db::Query a(&stand.database());
    db::Query e(&stand.database());
    a.setText(stock::statementText(analytic.name));
    if (twin)
        e.setText(stock::statementText(twin->name));

    for (int r = 0; r < rows; r += step) {
        summary.moveTo(r);
        RowKeys keys;
        keys.produto = summary.fieldByName("SEQUENCIAL_PRODUTO").asInteger();
        b.keys(summary, keys);
        const qint64 caixas = summary.fieldByName("CAIXAS").asInteger();
        const double peso = summary.fieldByName("PESO").asFloat();
        SCOPED_TRACE(QStringLiteral("%1 row %2: product %3, %4 boxes").arg(b.summary).arg(r).arg(keys.produto).arg(caixas).toStdString());

        Listed listed;
        openList(a, analytic, f, keys);
        collect(a, byCaixa, listed);
        if (twin) {
            openList(e, *twin, f, keys);
            collect(e, byCaixa, listed);
        }
        if (analytic.joins != ListSpec::Joins::Lot) {
            for (const auto& [id, n] : listed.ids)
                EXPECT_EQ(n, 1) << "label " << id << " listed " << n << " times";
        }
        if (b.exact) {
            EXPECT_EQ(listed.boxes, caixas);
            EXPECT_NEAR(listed.kilos, peso, 1e-6);
        } else {
            EXPECT_GE(listed.boxes, caixas);
        }
    }
    return rows;
}

struct SummaryCase {
    const char* name;
    std::function<void(stocktest::SummaryFilters&)> set;
};

const SummaryCase kCases[] = {
    {"NoFilter", [](stocktest::SummaryFilters&) {}},
    {"BaseDate", [](stocktest::SummaryFilters& f) { f.dataBase = stocktest::dayNumber(2026, 3, 4, 12); }},
    {"NoChamberNotBlocked", [](stocktest::SummaryFilters& f) {
         f.camara = -1;
         f.producaoBloqueada = 1;
     }},
};

class UnderFixtureSummary : public ::testing::TestWithParam<Break> {
protected:
    static void SetUpTestSuite() { stand = new StockDatabase(StockDatabase::Data::Fixture, stocktest::fixtureToday()); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* UnderFixtureSummary::stand = nullptr;

TEST_P(UnderFixtureSummary, ListsOfARowHoldItsLabelsOnce)
{
    for (const SummaryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        stocktest::SummaryFilters f;
        c.set(f);
        const int rows = checkBreak(*stand, GetParam(), f, 1);
        if (QLatin1String(c.name) == QLatin1String("NoFilter")) {
            EXPECT_GT(rows, 0);
        }
    }
}

class UnderSampleSummary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        stand = new StockDatabase(StockDatabase::Data::Sample, stocktest::dayNumber(2026, 6, 30, 10), 2000);
    }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* UnderSampleSummary::stand = nullptr;

// One test for every break: the generated plant is built once.
TEST_F(UnderSampleSummary, ListsOfARowHoldItsLabelsOnce)
{
    stocktest::SummaryFilters f;
    f.diaFim = 45;
    for (const Break& b : kBreaks) {
        SCOPED_TRACE(b.summary);
        EXPECT_GT(checkBreak(*stand, b, f, 9), 0);
    }
}

std::string breakName(const ::testing::TestParamInfo<Break>& info)
{
    return std::string(info.param.summary) + "_" + std::to_string(info.param.quebra);
}

INSTANTIATE_TEST_SUITE_P(EveryBreak, UnderFixtureSummary, ::testing::ValuesIn(kBreaks), breakName);

} // namespace
