// Answers worked out by hand from the fixture plant (today 2026-03-09): they
// pin the texts the statements print and the rules the computed totals rest
// on, the Tendal branch, the base date, the lot list and the product breaks.
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/ReportOpening.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace stocktest;

namespace {

class SummaryKnownAnswers : public ::testing::Test {
protected:
    // Built once for the whole suite, with the fixture's date as today: expected values such as
    // the days left to expiry hold only for that date.
    static void SetUpTestSuite() { stand = new StandInDatabase(StandInDatabase::Data::Fixture, fixtureToday()); }
    static void TearDownTestSuite()
    {
        delete stand;
        // Cleared after the delete so that the static pointer never refers to a destroyed
        // database.
        stand = nullptr;
    }

    // The rows as text, one list of the given columns per row, in order.
    QList<QStringList> rows(const QString& statement, const stock::StockFilters& f, const QStringList& columns)
    {
        // The query read below belongs to this report, so the report has to stay alive until the
        // last row is copied out.
        auto report = openSummary(stand->database(), statement, f);
        db::Query& q = report->mainQuery();
        QList<QStringList> out;
        // An empty result gives an empty list, which is why tests that take the first row assert
        // on the list before.
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString& column : columns) {
                // "#NAME" reads the column as a plain number whatever its type.
                const bool asNumber = column.startsWith('#');
                // The mark is cut off before the lookup, so "#DIAS_VALIDADE" looks up
                // DIAS_VALIDADE.
                const db::Value v = q.fieldByName(asNumber ? column.mid(1) : column).value();
                if (asNumber && !v.isNull()) {
                    // Twelve significant digits without trailing zeros, so 24 days read "24" and
                    // not "24.0". A null does not come here and falls through to the "null" text
                    // below.
                    row << QString::number(v.toDayNumber(), 'g', 12);
                    continue;
                }
                // Null is tested before the kind, so an empty column of whatever type prints
                // "null" and can't be taken for an empty text or a zero. Dates lose their time of
                // day, and other kinds print as numbers, 22.5 as "22.5".
                row << (v.isNull() ? QStringLiteral("null")
                        : v.kind() == db::Value::Kind::Text ? v.toText()
                        : v.kind() == db::Value::Kind::Date || v.kind() == db::Value::Kind::DateTime
                            ? db::dateTimeFromDayNumber(v.toDayNumber()).toString("yyyy-MM-dd")
                            : QString::number(v.toFloat(), 'g', 12));
            }
            out << row;
        }
        return out;
    }
    static StandInDatabase* stand;
};
StandInDatabase* SummaryKnownAnswers::stand = nullptr;

TEST_F(SummaryKnownAnswers, ContractReportPrintsContractTextsMeasuresAndHeader)
{
    // The measures can be followed label by label: labels 1 and 2 weigh 10.5 and 12, which gives
    // PESO 22.5 and MEDIA 22.5 / 2 = 11.25. Labels 5 and 6 weigh 25 and 110, which gives 135 and
    // 67.5. With no company chosen the header reads "(0) - Todas ", with its closing space.
    const QStringList columns{"ID_ORDEM_VENDA", "ORDEM_VENDA", "ORDEM_VENDA_NUMERO", "CODIGO_PRODUTO", "CAIXAS",
                              "PESO", "CAIXAS_END", "PESO_END", "CAIXAS_NAO_END", "QTDE_ENDERECADA",
                              "QTDE_NAO_ENDERECADAS", "QUANTIDADE_PECAS", "MEDIA", "P_EMPRESA", "USUARIO"};
    // Labels 1, 2 (contract 500), 9 and 5, 6 (none) are in stock; Oracle
    // puts the rows without a contract last.
    const QList<QStringList> expected{
        {"500", "Contrato Exportação União Europeia", "REF-ABC-12", "1001", "2", "22.5", "1", "10.5", "1", "2", "3",
         "5", "11.25", "(0) - Todas ", "VORNA"},
        {"null", "null", "null", "1001", "1", "9", "1", "9", "0", "1", "null", "1", "9", "(0) - Todas ", "VORNA"},
        {"null", "null", "null", "3001", "2", "135", "1", "25", "1", "1", "1", "2", "67.5", "(0) - Todas ", "VORNA"},
    };
    EXPECT_EQ(rows("Q_Contrato", {}, columns), expected);

    // With a company chosen the header carries its code and name instead, code 1 printed as " 01"
    // inside the brackets.
    stock::StockFilters company;
    company.edt_empresa = "1";
    const auto header = rows("Q_Contrato", company, {"P_EMPRESA"});
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.first().first(), "( 01) - Frigorífico Modelo Ltda.");
}

TEST_F(SummaryKnownAnswers, TendalBranchAddsOnlyReleasedCarcassLabelsAndOnlyWhenTendalIsChecked)
{
    const QStringList columns{"CODIGO_PRODUTO", "CAIXAS", "PESO"};
    stock::StockFilters onlyTendal;
    // With the other three branches off, whatever the statement returns can only come from the
    // Tendal branch.
    onlyTendal.chkDesossa = onlyTendal.chkMiudos = onlyTendal.chkSubProduto = false;
    // Label 5 (class CCO) and label 6 ('G', released in); label 7 was never released.
    EXPECT_EQ(rows("Q_Contrato", onlyTendal, columns), (QList<QStringList>{{"3001", "2", "135"}}));

    // The reverse case: product 3001 reaches the report only through the Tendal branch, so it must
    // vanish once that box alone is cleared.
    stock::StockFilters withoutTendal;
    withoutTendal.chkTendal = false;
    for (const QStringList& row : rows("Q_Contrato", withoutTendal, columns))
        EXPECT_NE(row.first(), "3001");

    // In base-date mode the release flags no longer decide: label 7 counts.
    stock::StockFilters base = onlyTendal;
    // Only the base date is added to the Tendal-only filters, so the change from 2 boxes and 135
    // to 3 boxes and 240 is label 7 alone, with its weight of 105.
    base.ckbDataBase = true;
    base.edtDataBase = QDate(2026, 3, 4);
    EXPECT_EQ(rows("Q_Contrato", base, columns), (QList<QStringList>{{"3001", "3", "240"}}));
}

TEST_F(SummaryKnownAnswers, BaseDateCountsShippedAndCancelledLabelsStillInStockThen)
{
    // The 3rd lies before both the cancellation on the 4th and the shipping on the 5th, which is
    // what makes both labels count.
    stock::StockFilters f;
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 3, 3);
    // Label 3 (a return, shipped on the 5th) and label 4 (received, cancelled
    // on the 4th) were still in stock; their suppliers show.
    const auto suppliers = rows("Q_DataFornecedor", f, {"CODIGO_PRODUTO", "FORNECEDOR", "CAIXAS"});
    // Looked up with contains because other labels are in stock on that date too; only these two
    // rows are pinned. The supplier text is the code, two spaces and the name.
    EXPECT_TRUE(suppliers.contains(QStringList{"1002", "900  Cliente Alfa Supermercados", "1"}));
    EXPECT_TRUE(suppliers.contains(QStringList{"2001", "1  Fornecedor Beta", "1"}));
}

TEST_F(SummaryKnownAnswers, SlaughterLotListKeepsOnlyTheLotsLabels)
{
    const QStringList columns{"CODIGO_PRODUTO", "CAIXAS", "PESO"};
    stock::StockFilters f;
    // Lot 7001 holds label 5 with its 25 and lot 7002 label 6 with its 110, together the 135 that
    // the unfiltered report shows for product 3001. The second lot is read through Q_Linha, so the
    // lot rule is pinned in two statements.
    f.memoLoteAbate = "7001";
    EXPECT_EQ(rows("Q_Contrato", f, columns), (QList<QStringList>{{"3001", "1", "25"}}));
    f.memoLoteAbate = "7002";
    EXPECT_EQ(rows("Q_Linha", f, columns), (QList<QStringList>{{"3001", "1", "110"}}));
}

TEST_F(SummaryKnownAnswers, ProductBreaksSplitByExpiryDateOrSifOnlyWhenAsked)
{
    // The days left count today as day one: expiry minus today plus 1. From 9 March that gives 7 -
    // 9 + 1 = -1 for label 9, 0 + 1 = 1 for label 2 and 23 + 1 = 24 for label 1. The "#" makes the
    // column read as a number whatever its type.
    const QStringList columns{"CODIGO_PRODUTO", "DATA_PRODUCAO", "CODIGO_SIF", "DATA_VALIDADE",
                              "#DIAS_VALIDADE", "CAIXAS"};
    stock::StockFilters f;
    f.EdtProduto = "1001";
    // Label 9 expired two days ago (-1 days left), label 2 expires today (1)
    // and label 1 in 23 days (24): labels 1 and 2, of one product and day,
    // stay apart by their days left even when the expiry date is not shown.
    f.cmbQuebra = stock::Break::Produto;
    EXPECT_EQ(rows("Q_Produto", f, columns),
              (QList<QStringList>{{"1001", "2026-02-25", "null", "null", "-1", "1"},
                                  {"1001", "2026-03-02", "null", "null", "1", "1"},
                                  {"1001", "2026-03-02", "null", "null", "24", "1"}}));
    // The same three groups in the same order as before; only DATA_VALIDADE is now filled in.
    f.cmbQuebra = stock::Break::ProdutoValidade;
    EXPECT_EQ(rows("Q_Produto", f, columns),
              (QList<QStringList>{{"1001", "2026-02-25", "null", "2026-03-07", "-1", "1"},
                                  {"1001", "2026-03-02", "null", "2026-03-09", "1", "1"},
                                  {"1001", "2026-03-02", "null", "2026-04-01", "24", "1"}}));
    // Here the SIF code sorts ahead of the days left: on 2 March 1234 with 24 days comes before
    // 4321 with 1 day, the reverse of the two breaks above.
    f.cmbQuebra = stock::Break::ProdutoSif;
    EXPECT_EQ(rows("Q_Produto", f, columns),
              (QList<QStringList>{{"1001", "2026-02-25", "2468", "null", "-1", "1"},
                                  {"1001", "2026-03-02", "1234", "null", "24", "1"},
                                  {"1001", "2026-03-02", "4321", "null", "1", "1"}}));
}

TEST_F(SummaryKnownAnswers, SupplierBreakInAlphabeticalOrderKeepsEachLineAndProductTogether)
{
    // A base date brings in labels that have since left the stock, which gives the order more rows
    // to be tested on.
    stock::StockFilters f;
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 3, 3);
    f.rgOrdenacao = stock::OrdemAlfabetica;
    const auto got = rows("Q_DataFornecedor", f, {"DESCRICAO_LINHA", "DESCRICAO_PRODUTO", "DATA_PRODUCAO"});
    // With too few rows the order below would hold by itself, so the test stops here if there are
    // not more than three.
    ASSERT_GT(got.size(), 3);
    // Holds the group of each row already passed, to tell a group that starts from one that comes
    // back.
    QStringList seen;
    for (int i = 0; i < got.size(); ++i) {
        const QString group = got[i][0] + "|" + got[i][1];
        // A row either continues the group above it, and then its date may not go back, or starts
        // a group that must be new. With groups A, A, B, A the fourth row fails, since A was
        // already seen. The dates are yyyy-MM-dd texts, so comparing them as text puts them in
        // date order.
        if (i > 0 && got[i - 1][0] + "|" + got[i - 1][1] == group)
            EXPECT_LE(got[i - 1][2], got[i][2]) << "dates out of order in " << group.toStdString();
        else
            EXPECT_FALSE(seen.contains(group)) << "group split: " << group.toStdString();
        seen << group;
    }
}

TEST_F(SummaryKnownAnswers, ChamberReportNamesTheGroupOfLabelsInNoChamber)
{
    // The leading space of " Sem Câmara" belongs to the expected text; the address report prints
    // the same words without it. The chamber id is null on that row, so such labels form a group
    // of their own.
    const auto got = rows("Q_Camara", {}, {"ID_CAMARA", "DESCRICAO_CAMARA", "CODIGO_PRODUTO", "CAIXAS"});
    EXPECT_TRUE(got.contains(QStringList{"null", " Sem Câmara", "1001", "1"}));
    EXPECT_TRUE(got.contains(QStringList{"1", "1 Resfriados", "1001", "1"}));
}

TEST_F(SummaryKnownAnswers, AddressReportTotalsByAddressChamberAndOverAll)
{
    // Totals repeat on each row they cover. Chamber 101 holds 10.5 + 25 = 35.5 in two boxes, an
    // average of 17.75; the whole report holds 12 + 35.5 + 9 = 56.5 in four boxes, an average of
    // 14.125. Three rows read "Sem Endereço" yet each has an address total of 1, because they lie
    // in different chambers.
    const QStringList columns{"DESCRICAO_CAMARA", "DESCRICAO_ENDERECO", "DESCRICAO_PALLET", "CODIGO_PRODUTO",
                              "NUMERO_CAIXA", "CAIXAS", "PESO", "TOTAL_CAIXA_ENDERECO", "TOTAL_PESO_CAMARA",
                              "TOTAL_MEDIA_CAMARA", "TOTAL_GERAL_CAIXA", "TOTAL_GERAL_MEDIA"};
    // Only 'E' labels: 2 (no chamber), 1 and 5 (chamber 101), 9 (chamber 201).
    stock::StockFilters analytic;
    analytic.rgTipoRelatorio = stock::Analitico;
    EXPECT_EQ(rows("Q_CamaraEndereco", analytic, columns),
              (QList<QStringList>{
                  {"Sem Câmara", "Sem Endereço", "Sem Pallet", "1001", "2", "1", "12", "1", "12", "12", "4", "14.125"},
                  {"101 Resfriados", "1001 R01C02N3A04", "900", "1001", "1", "1", "10.5", "1", "35.5", "17.75", "4",
                   "14.125"},
                  {"101 Resfriados", "Sem Endereço", "Sem Pallet", "3001", "5", "1", "25", "1", "35.5", "17.75", "4",
                   "14.125"},
                  {"201 Filial", "Sem Endereço", "Sem Pallet", "1001", "9", "1", "9", "1", "9", "9", "4", "14.125"}}));

    // The synthetic type leaves address, pallet and box number null and groups by chamber and
    // product. The fixture still gives four rows, since its four addressed labels fall into four
    // different pairs of the two.
    stock::StockFilters synthetic;
    synthetic.rgTipoRelatorio = stock::Sintetico;
    const auto got = rows("Q_CamaraEndereco", synthetic, {"DESCRICAO_ENDERECO", "DESCRICAO_PALLET", "NUMERO_CAIXA"});
    ASSERT_EQ(got.size(), 4);
    for (const QStringList& row : got)
        EXPECT_EQ(row, (QStringList{"null", "null", "null"}));
}

} // namespace
