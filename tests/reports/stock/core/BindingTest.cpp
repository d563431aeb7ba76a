// The before-open handlers on their own: for each shape, a filter case gives
// exactly the blocks switched on and the values bound inside them. A label
// list reads its keys from a summary row, here a one-row query holding just
// the columns the list reads.
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "reports/stock/core/Binding.h"
#include "reports/stock/core/StatementCatalogue.h"

#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace stock;
using stocktest::StandInDatabase;

namespace {

// Collects the blocks that are switched on: each is marked by a block comment holding just a word
// followed by (I). A text with such a marker for P_LINHA and another for P_DATA gives the set of
// those two names. A marker in another form is not matched and so counts as off, and a block that
// occurs twice in a statement is listed once.
QSet<QString> blocksOn(const QString& text)
{
    static const QRegularExpression on(QStringLiteral("/\\*(\\w+)\\(I\\)\\*/"));
    QSet<QString> names;
    for (auto it = on.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

using Setup = std::function<void(StockFilters&, RunState&)>;
using Bound = std::vector<std::pair<const char*, db::Value>>;

// One setup of filters and run state for one statement, with what its handler must make of it. The
// set on is compared whole, so a block too many fails just as a missing one does. The list bound
// is a selection: a parameter left out of it is not looked at. A null row means that the handler
// gets no summary row.
struct Case {
    const char* name;
    const char* statement;
    Setup setup;
    const char* row; // the summary row's columns, for a label list
    QSet<QString> on;
    Bound bound;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The cases with the base date in force expect neither of these two blocks, which is why they
// spell out their sets instead of adding to kStock or kSummary.
const QSet<QString> kStock{"P_CANCELADO", "P_EXPEDIDO"};
// Objects in one source file are initialised from top to bottom, so kStock, kSummary and kDefaults
// have to stay above kCases, which copies them.
const QSet<QString> kSummary = kStock + QSet<QString>{"P_ORDER_CODIGO"};
db::Value num(double v) { return db::Value::fromFloat(v); }
db::Value day(int y, int m, int d) { return db::Value::fromDate(QDate(y, m, d)); }
const Setup kDefaults = [](StockFilters&, RunState&) {};

// In the label lists the row wins over the filter: with edContrato at -1 and 500 in the row,
// P_CONTRATO is expected and bound to 500, while a NULL in the row gives SEM_CONTRATO. Where a
// summary case has an empty bound list, only its blocks are checked.
const Case kCases[] = {
    // Summary shape.
    {"SummaryDefaults", "Q_Contrato", kDefaults, nullptr, kSummary, {}},
    {"SummaryCompanyLineContractChamber", "Q_Contrato",
     [](StockFilters& f, RunState& s) {
         f.edt_empresa = "1";
         f.edLinha = "10";
         s.v_sequencialLinha = 1;
         f.edContrato = "500";
         // The value -1 selects rows without a chamber and gives P_SEM_CAMARA; the next case has
         // 101 and gives P_CAMARA. The contract field works the same way, with 500 here and -1
         // there.
         f.edCamara = "-1";
     },
     nullptr, kSummary + QSet<QString>{"P_CODIGO_EMPRESA", "P_LINHA", "P_CONTRATO", "P_SEM_CAMARA"}, {}},
    {"SummaryNoContractChamber101", "Q_Linha",
     [](StockFilters& f, RunState&) {
         f.edContrato = "-1";
         f.edCamara = "101";
     },
     nullptr, kSummary + QSet<QString>{"SEM_CONTRATO", "P_CAMARA"}, {}},
    {"SummaryPeriodsWarehouseConservation", "Q_Data",
     [](StockFilters& f, RunState&) {
         // Each period has a switch and two dates of its own, and both are on here so that neither
         // block can stand in for the other. The codes are typed as text, "10" and "2", and
         // expected as the numbers 10 and 2.
         f.Chk_Periodo = true;
         f.DT_Inicial = QDate(2026, 3, 1);
         f.DT_Final = QDate(2026, 3, 2);
         f.chk_dataEmbalagem = true;
         f.DT_EmbalagemInicio = QDate(2026, 3, 1);
         f.DT_EmbalagemFim = QDate(2026, 3, 2);
         f.Edt_Almoxarifado = "10";
         f.edtConservacao = "2";
     },
     nullptr, kSummary + QSet<QString>{"P_DATA", "P_DATA_EMBALAGEM", "P_ALMOXARIFADO", "P_ID_TIPO_CONSERVACAO"},
     {{"P_DATA_EMBALAGEM_INI", day(2026, 3, 1)}, {"P_ALMOXARIFADO", num(10)}, {"P_ID_TIPO_CONSERVACAO", num(2)}}},
    {"SummaryListsAndBaseDate", "Q_Grupo",
     [](StockFilters& f, RunState& s) {
         s.vUtilizaFiltroLote = s.vUtilizaFiltroEspecieMovimento = s.vUtilizaFiltroMixProduto = 1;
         // The base date is given twice, as a flag of the run state and as the check box of the
         // filters. The cases that expect P_DATA_BASE set both.
         s.vUtilizaFiltroDataBase = 1;
         f.ckbDataBase = true;
         f.chkListarSomenteCaixasDisponivel = true;
     },
     nullptr,
     {"P_ORDER_CODIGO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO", "P_DATA_BASE", "P_DISPONIVEL_VENDA"},
     {}},
    {"SummaryAlphabetical", "Q_Camara", [](StockFilters& f, RunState&) { f.rgOrdenacao = OrdemAlfabetica; },
     nullptr, kStock + QSet<QString>{"P_ORDER_DESCRICAO"}, {}},
    {"ProductAlphabeticalUnderValidityBreak", "Q_Produto",
     [](StockFilters& f, RunState&) {
         // Order and break together choose one ordering block. ProdutoValidade gives
         // P_ORDER_VALIDADEDESC when alphabetical and P_ORDER_VALIDADECOD by code, while Produto
         // with the alphabetical order gives the plain P_ORDER_DESCRICAO.
         f.rgOrdenacao = OrdemAlfabetica;
         f.cmbQuebra = Break::ProdutoValidade;
     },
     nullptr, kStock + QSet<QString>{"P_ORDER_VALIDADEDESC"}, {}},
    {"ProductByCodeUnderValidityBreak", "Q_LoteSeparacao",
     [](StockFilters& f, RunState&) { f.cmbQuebra = Break::ProdutoValidade; }, nullptr,
     kStock + QSet<QString>{"P_ORDER_VALIDADECOD"}, {}},
    {"ProductAlphabeticalUnderProductBreak", "Q_Produto",
     [](StockFilters& f, RunState&) {
         f.rgOrdenacao = OrdemAlfabetica;
         f.cmbQuebra = Break::Produto;
     },
     nullptr, kStock + QSet<QString>{"P_ORDER_DESCRICAO"}, {}},

    // Label lists: keys from the row, the rest from the filters.
    {"ListContractFromTheRow", "Q_ContratoAna", [](StockFilters& f, RunState&) { f.edContrato = "-1"; },
     "1 SEQUENCIAL_PRODUTO, 500 ID_ORDEM_VENDA", kStock + QSet<QString>{"P_CONTRATO"},
     {{"P_CONTRATO", num(500)}, {"P_SEQUENCIAL_PRODUTO", num(1)}}},
    {"ListRowWithoutContract", "Q_ContratoAnaEnderecadas", kDefaults, "1 SEQUENCIAL_PRODUTO, NULL ID_ORDEM_VENDA",
     kStock + QSet<QString>{"SEM_CONTRATO"}, {}},
    {"ChamberListBindsTheRowsChamberCode", "Q_CamaraAna", kDefaults,
     "1 SEQUENCIAL_PRODUTO, 1 ID_CAMARA, 101 CODIGO_CAMARA", kStock + QSet<QString>{"P_CAMARA"},
     {{"P_CAMARA", num(101)}}},
    {"ChamberListRowInNoChamberListsOnlyThose", "Q_CamaraAna", kDefaults,
     "1 SEQUENCIAL_PRODUTO, NULL ID_CAMARA, NULL CODIGO_CAMARA", kStock + QSet<QString>{"P_SEM_CAMARA"}, {}},
    {"ListCompanyChamberAndAddressSplit", "Q_LinhaAna",
     [](StockFilters& f, RunState&) {
         f.edt_empresa = "3";
         f.edCamara = "101";
         f.chkAgruparEnderecadas = true;
     },
     "1 SEQUENCIAL_PRODUTO, 2 SEQUENCIAL_LINHA",
     kStock + QSet<QString>{"P_CODIGO_EMPRESA", "P_LINHA", "P_CAMARA", "P_QUEBRA_ENDERECAMENTO"},
     {{"P_CODIGO_EMPRESA", num(3)}, {"P_LINHA", num(2)}, {"P_CAMARA", num(101)}}},
    {"AddressedListHasNoAddressSplit", "Q_LinhaAnaEnderecadas",
     [](StockFilters& f, RunState&) {
         f.edt_empresa = "3";
         // The same check box switched on P_QUEBRA_ENDERECAMENTO in the case above, but the
         // statement for addressed boxes is expected without it. The NULL line in the row leaves
         // P_LINHA off too.
         f.chkAgruparEnderecadas = true;
     },
     "1 SEQUENCIAL_PRODUTO, NULL SEQUENCIAL_LINHA", kStock + QSet<QString>{"P_CODIGO_EMPRESA"},
     {{"P_CODIGO_EMPRESA", num(3)}}},
    {"ListUnderBaseDateWithLots", "Q_GrupoAna",
     [](StockFilters& f, RunState& s) {
         f.ckbDataBase = true;
         // DATA_BASE is expected as a date-time made from this day's number, not as a plain date,
         // with FILTRA_DATA_BASE at 1 beside it.
         f.edtDataBase = QDate(2026, 3, 4);
         s.vUtilizaFiltroDataBase = 1;
         s.vUtilizaFiltroLote = 1;
     },
     "4 SEQUENCIAL_PRODUTO", {"P_DATA_BASE", "P_LOTE_ABATE"},
     {{"DATA_BASE", db::Value::fromDateTime(db::dayNumberFromDate(QDate(2026, 3, 4)))},
      {"FILTRA_DATA_BASE", num(1)}}},
    {"ProductListUnderSifBreak", "Q_ProdutoAna", [](StockFilters& f, RunState&) { f.cmbQuebra = Break::ProdutoSif; },
     "1 SEQUENCIAL_PRODUTO, TO_DATE('02/03/2026','DD/MM/YYYY') DATA_PRODUCAO, 1234 CODIGO_SIF, 29 DIAS_VALIDADE, "
     "NULL DATA_VALIDADE",
     kStock + QSet<QString>{"P_DATA"},
     {{"P_QUEBRA_SIF", num(1)}, {"P_CODIGO_SIF", db::Value::fromText("1234")}, {"P_DIAS_VALIDADE", num(29)},
      {"P_QUEBRA_VALIDADE", num(0)}}},
    {"ProductListUnderProductBreak", "Q_ProdutoAnaEnderecadas",
     [](StockFilters& f, RunState&) { f.cmbQuebra = Break::Produto; },
     "1 SEQUENCIAL_PRODUTO, TO_DATE('02/03/2026','DD/MM/YYYY') DATA_PRODUCAO, NULL CODIGO_SIF, 29 DIAS_VALIDADE, "
     "NULL DATA_VALIDADE",
     kStock + QSet<QString>{"P_DATA"}, {{"P_QUEBRA_SIF", num(0)}, {"P_CODIGO_SIF", db::Value()}}},
    {"TraceabilityListWithAndWithoutCode", "Q_RastreabilidadeAna", kDefaults,
     "1 SEQUENCIAL_PRODUTO, 1 SEQUENCIAL_LINHA, NULL RASTREABILIDADE_ORIGINAL",
     kStock + QSet<QString>{"P_LINHA", "SEM_RASTREABILIDADE"}, {}},
    {"TraceabilityListWithCode", "Q_RastreabilidadeAnaEnderecadas", kDefaults,
     "1 SEQUENCIAL_PRODUTO, 1 SEQUENCIAL_LINHA, '1234567' RASTREABILIDADE_ORIGINAL",
     kStock + QSet<QString>{"P_LINHA", "P_RASTREABILIDADE"}, {{"P_RASTREABILIDADE", db::Value::fromText("1234567")}}},
    {"NomenclatureListAgeDefaults", "Q_NomenclaturaAna",
     [](StockFilters& f, RunState&) {
         // Ages that cannot be read widen the range instead of failing the open: the empty start
         // becomes 0 and the "x" at the end becomes 9999. The company field is stricter, as
         // HandlerErrors shows.
         f.EdtDiasEstoqueIni = "";
         f.EdtDiasEstoqueFim = "x";
     },
     "4 SEQUENCIAL_PRODUTO, 1 SEQUENCIAL_LINHA, 1 CODIGO_NOMENCLATURA", kStock + QSet<QString>{"P_LINHA"},
     {{"P_DIA_ESTOQUE_INI", num(0)}, {"P_DIA_ESTOQUE_FIM", num(9999)}}},
    {"WarehouseListTakesTheRowsWarehouse", "Q_AlmoxarifadoAna", kDefaults,
     "1 SEQUENCIAL_PRODUTO, 20 CODIGO_ALMOXARIFADO", kStock + QSet<QString>{"P_ALMOXARIFADO"},
     {{"P_ALMOXARIFADO", num(20)}}},

    // The self-bound address statement.
    {"AddressStructureHiddenIgnoresItsFields", "Q_CamaraEndereco",
     [](StockFilters& f, RunState&) { f.Edt_CamaraRua = "A"; }, nullptr, kSummary,
     {{"TIPO_RELATORIO", num(Sintetico)}, {"P_CODIGO_PRODUTO", num(0)}}},
    {"AddressStructureShownWithStreetOnly", "Q_CamaraEndereco",
     [](StockFilters& f, RunState& s) {
         // The address fields count only while their panel is visible; the case before fills in
         // the same street with the panel hidden and gets no block for it. The column holds two
         // blanks, which count as empty.
         f.Pnl_EstruturaEnderecoVisible = true;
         f.Edt_CamaraRua = "A";
         f.Edt_CamaraColuna = "  ";
         f.edCamara = "101";
         s.vUtilizaFiltroLote = 1;
     },
     nullptr, kSummary + QSet<QString>{"P_PESQUISA_CAMARA_RUA", "P_CAMARA", "P_LOTE_ABATE"},
     {{"P_PESQUISA_CAMARA_RUA", db::Value::fromText("A")}, {"P_CAMARA", num(101)}}},
    {"AddressCodeAndBaseDate", "Q_CamaraEndereco",
     [](StockFilters& f, RunState& s) {
         // The bound value is the id 1 from V_Id_EnderecoAlmoxarifado, not the code 1001 typed
         // here.
         f.Edt_Endereco = "1001";
         f.V_Id_EnderecoAlmoxarifado = "1";
         // No edtDataBase is set in this case, and DATA_BASE is expected as an empty value.
         f.ckbDataBase = true;
         s.vUtilizaFiltroDataBase = 1;
     },
     nullptr, {"P_ORDER_CODIGO", "P_ENDERECO_ALMOXARIFADO", "P_DATA_BASE"},
     {{"ID_ENDERECO_ALMOXARIFADO", num(1)}, {"DATA_BASE", db::Value()}}},
};

// The database is made once and shared by the tests of this suite, while each test has its own
// filters, run state and queries. The pointer is cleared on teardown, and a repeated run of the
// suite makes a new one.
class Handler : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { stand = new StandInDatabase(StandInDatabase::Data::Fixture, stocktest::fixtureToday()); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }

    // Runs the statement's handler as an open would, without executing.
    void runHandler(db::Query& q, const Case& c, StockFilters& f, RunState& s, db::Query& row)
    {
        c.setup(f, s);
        // The aliases in the case's text become the column names the handler reads. The row has to
        // be open before beforeOpen runs, since the handler takes its keys from it.
        if (c.row) {
            row.close();
            row.setText(QStringLiteral("SELECT %1 FROM DUAL").arg(QLatin1String(c.row)));
            row.open();
        }
        // The context holds pointers only, so the filters, the run state and the row belong to the
        // calling test and must outlive the handler's use of them.
        prepareStatement(q, QString::fromLatin1(c.statement), {&f, &s, c.row ? &row : nullptr});
        q.beforeOpen(q);
    }

    static StandInDatabase* stand;
};
StandInDatabase* Handler::stand = nullptr;

TEST_P(Handler, SwitchesOnExactlyTheBlocksOfTheCaseAndBindsTheirValues)
{
    const Case& c = GetParam();
    StockFilters f;
    RunState s;
    db::Query row(&stand->database());
    db::Query q(&stand->database());
    runHandler(q, c, f, s, row);
    EXPECT_EQ(blocksOn(q.text()), c.on);
    for (const auto& [name, value] : c.bound)
        EXPECT_EQ(q.param(QLatin1String(name)), value) << name;
    // The switched text runs on the stand-in with the case's values.
    if (c.row || QLatin1String(c.statement) == QLatin1String("Q_CamaraEndereco")) {
        // The other summary statements are not opened in this test; for them it ends with the text
        // and the parameters.
        EXPECT_NO_THROW(q.open());
    }
}

// Two opens in a row: the text after the second depends only on the second
// open's filters, whatever the first left on.
TEST_P(Handler, ASecondOpenGivesTheTextOfItsOwnFiltersAlone)
{
    const Case& c = GetParam();
    StockFilters f;
    RunState s;
    db::Query row(&stand->database());
    db::Query q(&stand->database());
    runHandler(q, c, f, s, row);
    const QString afterCase = q.text();

    StockFilters defaults;
    // The break is carried over, so the second open reads the case's row under the break that row
    // was written for. All other filters go back to their defaults.
    defaults.cmbQuebra = f.cmbQuebra;
    RunState fresh;
    const BindingContext plain{&defaults, &fresh, c.row ? &row : nullptr};
    const QString handler = handlerName(QString::fromLatin1(c.statement));
    // Only the handler is replaced; q keeps the text the first open left. A block that was not
    // switched off again would show up against clean, which has never seen the case's filters.
    q.beforeOpen = beforeOpenHandler(handler, plain);
    q.beforeOpen(q);
    db::Query clean(&stand->database());
    prepareStatement(clean, QString::fromLatin1(c.statement), plain);
    clean.beforeOpen(clean);
    EXPECT_EQ(q.text(), clean.text());

    // Going back to the case's filters must give the first text again, so switching blocks off may
    // not lose any of the statement.
    q.beforeOpen = beforeOpenHandler(handler, {&f, &s, c.row ? &row : nullptr});
    q.beforeOpen(q);
    EXPECT_EQ(q.text(), afterCase);
}

TEST(HandlerErrors, AFieldThatIsNoIntegerFailsTheOpen)
{
    StandInDatabase stand(StandInDatabase::Data::Fixture, stocktest::fixtureToday());
    StockFilters f;
    f.edt_empresa = "1a";
    RunState s;
    db::Query q(&stand.database());
    prepareStatement(q, QStringLiteral("Q_Contrato"), {&f, &s, nullptr});
    // Preparing with "1a" passes; the failure comes when the handler runs and reads the field as a
    // number.
    EXPECT_THROW(q.beforeOpen(q), std::exception);
    // Q_Parametros is refused earlier, by prepareStatement itself, before there is a handler to
    // run.
    EXPECT_THROW(prepareStatement(q, QStringLiteral("Q_Parametros"), {&f, &s, nullptr}), std::invalid_argument);
}

// GoogleTest takes these as parts of test names, so a case's name must be unique and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Both TEST_P bodies run for each entry of kCases, so a new entry is also tested for a second open
// without further code.
INSTANTIATE_TEST_SUITE_P(EveryShape, Handler, ::testing::ValuesIn(kCases), caseName);

} // namespace
