// The report run on the hand-made fixture: every refusal with its message,
// box and focus; the value lists and header texts it leaves; the variant it
// prepares; and the mends of the run's binding (product codes with leading
// zeros, the whole last day of a period, null dates when the period is off).
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "reports/stock/core/ReportRun.h"

#include "platform/db/Query.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace stock;
using stocktest::StandInDatabase;

namespace {

class Run : public ::testing::Test {
protected:
    // A database per test, not per suite: tests change product rows and add a trigger through
    // sql(), and neither must reach the next test.
    void SetUp() override { stand = std::make_unique<StandInDatabase>(StandInDatabase::Data::Fixture, stocktest::fixtureToday()); }

    // The filters go in by non-const reference because the run writes corrected values back into
    // them. Warnings add up over several runs, so a test that runs twice clears them in between.
    RunOutcome run(StockFilters& f) { return runReport(f, state, {&stand->database(), [this](const QString& w) { warnings << w; }}); }

    // Rows of one value list, by its key. As the tests below fill them, 1 holds the slaughter
    // lots, 2 the SIF codes, 3 the movement kinds and 4 the product mix.
    int listRows(int key)
    {
        db::Query q(&stand->database());
        q.setText(QStringLiteral("SELECT COUNT(*) N FROM VORNA.CLAUSULA_IN WHERE CHAVE = :K"));
        q.setInteger("K", key);
        q.open();
        return int(q.field(0).asInteger());
    }
    QStringList listTexts(int key)
    {
        db::Query q(&stand->database());
        q.setText(QStringLiteral("SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = :K ORDER BY CARACTER"));
        q.setInteger("K", key);
        q.open();
        QStringList texts;
        for (; !q.eof(); q.next())
            texts << q.field(0).asString();
        return texts;
    }
    // Goes straight to SQLite without the translator, so statements use the stored table names
    // such as vorna__clausula_in, not VORNA.CLAUSULA_IN. The assertion ends only this helper; the
    // calling test goes on after a failure.
    void sql(const char* statement) { ASSERT_EQ(sqlite3_exec(stand->handle(), statement, nullptr, nullptr, nullptr), SQLITE_OK); }

    // Moves the report out of the outcome, so it works once per outcome; a second call would give
    // null. Null also means that the run ended in another alternative, which is why callers assert
    // the result first.
    static std::unique_ptr<PreparedReport> prepared(RunOutcome& outcome)
    {
        auto* p = std::get_if<std::unique_ptr<PreparedReport>>(&outcome);
        return p ? std::move(*p) : nullptr;
    }
    // Rewinds before summing and leaves the query at its end, so the rows of a caller that is
    // walking the same query are lost.
    static qint64 boxes(db::Query& q)
    {
        qint64 n = 0;
        for (q.first(); !q.eof(); q.next())
            n += q.fieldByName("CAIXAS").asInteger();
        return n;
    }

    std::unique_ptr<StandInDatabase> stand;
    // Kept across the runs of one test, so that a second run has to reset what the first one
    // wrote.
    RunState state;
    QStringList warnings;
};

// One refusal: set changes the filters that RunRefusal has prepared, and the rest is the expected
// answer. An empty focus means that the run names no field.
struct RefusalCase {
    const char* name;
    std::function<void(StockFilters&)> set;
    const char* message;
    BoxType box;
    const char* focus;
};
// Without this, gtest would print the bytes of the struct on a failure. It has to stand in the
// namespace of RefusalCase to be found.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const char* const kAgeReversed = "ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de "
                                 "Dias Estoque Inicial. Por favor verifique.";

const RefusalCase kRefusals[] = {
    {"MixWithoutCode", [](StockFilters& f) { f.ckbMixProduto = true; },
     "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.", BoxType::Warning, ""},
    {"ClassificationWithOtherClasses", [](StockFilters& f) { f.cmbQuebra = Break::ClassificacaoAbate; },
     "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.", BoxType::Warning, ""},
    {"ClassificationWithoutTendal",
     [](StockFilters& f) {
         f.cmbQuebra = Break::ClassificacaoAbate;
         // Leaves only chkDesossa at its default. Together with the case above this shows that the
         // break is refused both when Tendal is missing and when other classes stand beside it.
         f.chkTendal = f.chkMiudos = f.chkSubProduto = false;
     },
     "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.", BoxType::Warning, ""},
    {"ProductionEndBeforeStart",
     [](StockFilters& f) {
         f.Chk_Periodo = true;
         f.DT_Inicial = QDate(2026, 3, 2);
         f.DT_Final = QDate(2026, 3, 1);
     },
     "Período de Produção inválido!", BoxType::Error, "DT_Inicial"},
    {"ProductionStartEmpty",
     [](StockFilters& f) {
         f.Chk_Periodo = true;
         // DT_Inicial stays a null date. A missing start gets the same message and focus as a
         // reversed period.
         f.DT_Final = QDate(2026, 3, 1);
     },
     "Período de Produção inválido!", BoxType::Error, "DT_Inicial"},
    {"PackingEndEmpty",
     [](StockFilters& f) {
         f.chk_dataEmbalagem = true;
         // Here the end is the missing date, yet the focus still goes to the start of the period.
         f.DT_EmbalagemInicio = QDate(2026, 3, 1);
     },
     "Período de Embalagem inválido!", BoxType::Error, "DT_EmbalagemInicio"},
    // Checked with no date, the base date would bind null and select nothing.
    {"BaseDateCheckedWithoutADate", [](StockFilters& f) { f.ckbDataBase = true; }, "Data Base inválida!",
     BoxType::Error, "edtDataBase"},
    {"AgeFromEmpty", [](StockFilters& f) { f.EdtDiasEstoqueIni = "  "; },
     "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique.", BoxType::Warning,
     "EdtDiasEstoqueIni"},
    {"AgeToEmpty", [](StockFilters& f) { f.EdtDiasEstoqueFim = ""; },
     "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.", BoxType::Warning,
     "EdtDiasEstoqueFim"},
    {"AgeReversed",
     [](StockFilters& f) {
         // The ages must be compared as numbers: as texts, "10" sorts before "9" and the reversed
         // range would pass.
         f.EdtDiasEstoqueIni = "10";
         f.EdtDiasEstoqueFim = "9";
     },
     kAgeReversed, BoxType::Warning, "EdtDiasEstoqueFim"},
    // A start after the server's date makes the upper bound negative.
    {"ProductionStartInTheFuture",
     [](StockFilters& f) {
         // The period replaces the typed ages. Further down a start of 1 March gives an upper
         // bound of 8, so a start eleven days later comes to 8 - 11 = -3, below the lower bound,
         // and the run ends with the message for reversed ages.
         f.Chk_Periodo = true;
         f.DT_Inicial = QDate(2026, 3, 12);
         f.DT_Final = QDate(2026, 3, 13);
     },
     kAgeReversed, BoxType::Warning, "EdtDiasEstoqueFim"},
    {"BaseDateWithLabelsShippedWithoutExit",
     [](StockFilters& f) {
         f.ckbDataBase = true;
         f.edtDataBase = QDate(2026, 3, 4);
         // With no warehouse given the check covers all of them and meets label 8. The same base
         // date passes in RewritesTheFieldsItOwnsAndResolvesTheLine once the warehouse is 10.
         f.Edt_Almoxarifado = "";
     },
     "OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base existem etiquetas expedidas ou "
     "canceladas sem registro no campo data movimentação saída",
     BoxType::Warning, ""},
    {"NomenclatureWithoutRows",
     [](StockFilters& f) {
         f.cmbQuebra = Break::Nomenclatura;
         // A chamber that no label is in. An empty result is a refusal for this break and for
         // CamaraEndereco, each with its own text and box; a Contrato run without rows still hands
         // over a report.
         f.edCamara = "999";
     },
     "Não existe dados para Impressão", BoxType::Warning, ""},
    {"AddressWithoutRows",
     [](StockFilters& f) {
         f.cmbQuebra = Break::CamaraEndereco;
         f.edCamara = "999";
     },
     "Atenção! Para os parâmetros informados não existe dados para ser impresso!", BoxType::Information, ""},
};

// Joins the database fixture with the table, so every case runs on a fresh database through
// Run::SetUp.
class RunRefusal : public Run, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RunRefusal, EndsWithItsMessageBoxAndFocus)
{
    StockFilters f;
    // Set before the case is applied, so that a case about another break can override it.
    f.cmbQuebra = Break::Contrato;
    GetParam().set(f);
    RunOutcome outcome = run(f);
    // Must be an ASSERT: std::get below throws when the outcome holds another alternative.
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
    const Refusal& r = std::get<Refusal>(outcome);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(r.box, GetParam().box);
    EXPECT_EQ(r.focus, QString::fromLatin1(GetParam().focus));
}

// gtest accepts only letters, digits and underscores in a test name and wants each name once,
// which the name column has to respect.
std::string refusalName(const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(EveryCheck, RunRefusal, ::testing::ValuesIn(kRefusals), refusalName);

TEST_F(Run, ListsAreWrittenLineByLineWithTheirHeadersAndBadLinesWarned)
{
    StockFilters f;
    // Four lines: 1234 is taken, "101,202" is refused as a whole and not split at the comma, the
    // empty line is skipped without a warning, and " 4321 " counts despite its spaces. That leaves
    // two rows under key 2.
    f.MemoSIF = "1234\r\n101,202\r\n\r\n 4321 ";
    f.edtEspecieMovimento = "PRD\n DEV \n";
    f.memoLoteAbate = "7001\nx";
    f.ckbMixProduto = true;
    f.edtMixProduto = "0"; // every mix
    f.txtMixProduto = "Todos";
    // No break is chosen, so there is no report to show, but the lists and header texts are
    // written all the same.
    ASSERT_TRUE(std::holds_alternative<NothingToShow>(run(f)));
    // The lot warning comes first because the run writes the lots before the SIF codes, although
    // MemoSIF is filled first above.
    EXPECT_EQ(warnings, (QStringList{"Campo Inválido: x", "Campo Inválido: 101,202"}));
    EXPECT_EQ(state.cabecalhoSIF, "1234, 4321");
    EXPECT_EQ(state.cabecalhoEspecieMovimento, "PRD, DEV");
    EXPECT_EQ(state.cabecalhoMixProduto, "0 - Todos");
    EXPECT_EQ(listRows(1), 1);
    EXPECT_EQ(listRows(2), 2);
    // Movement kinds are stored as typed, spaces included, while the header shows them trimmed.
    // The leading space sorts " DEV " before "PRD".
    EXPECT_EQ(listTexts(3), (QStringList{" DEV ", "PRD"}));
    // Mix 0 is written out as one row for each mix of the fixture, and the filter flag is still
    // set.
    EXPECT_EQ(listRows(4), 3);
    for (double flag : {state.vUtilizaFiltroLote, state.vUtilizaFiltroSIF, state.vUtilizaFiltroEspecieMovimento,
                        state.vUtilizaFiltroMixProduto})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(state.vUtilizaFiltroDataBase, 0);

    // A second run with empty lists leaves nothing of the first.
    warnings.clear();
    StockFilters empty;
    ASSERT_TRUE(std::holds_alternative<NothingToShow>(run(empty)));
    for (int key = 1; key <= 4; ++key)
        EXPECT_EQ(listRows(key), 0) << key;
    EXPECT_EQ(state.cabecalhoSIF, "<Todos>");
    EXPECT_EQ(state.cabecalhoEspecieMovimento, "<Todos>");
    EXPECT_EQ(state.cabecalhoMixProduto, "");
    EXPECT_EQ(state.vUtilizaFiltroSIF + state.vUtilizaFiltroLote + state.vUtilizaFiltroMixProduto, 0);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(Run, ASifListWhoseEveryLineFailsSelectsNothing)
{
    StockFilters f;
    f.cmbQuebra = Break::Contrato;
    // One line that is no number, so it gives a single warning and no row. The filter flag must
    // stay on: switched off, the report would show every SIF code instead of none.
    f.MemoSIF = "1234,4321";
    RunOutcome outcome = run(f);
    auto report = prepared(outcome);
    ASSERT_TRUE(report);
    EXPECT_EQ(state.vUtilizaFiltroSIF, 1);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(report->mainQuery().eof());
}

TEST_F(Run, AListTheDatabaseRefusesEndsTheRunInsteadOfAWarning)
{
    // As a full or locked database would: the second SIF code cannot be written.
    sql("CREATE TEMP TRIGGER refuse_sif BEFORE INSERT ON vorna__clausula_in WHEN NEW.chave = 2 AND NEW.numero = 4321 "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    StockFilters f;
    f.cmbQuebra = Break::Contrato;
    f.MemoSIF = "1234\n4321";
    // A bad line in the same run, to tell the two failures apart: this one becomes a warning and
    // the run goes on, while the database error must leave runReport as an exception.
    f.memoLoteAbate = "x";
    try {
        run(f);
        FAIL() << "the run went on with part of the list";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("database or disk is full"), std::string::npos) << e.what();
    }
    EXPECT_EQ(warnings, QStringList{"Campo Inválido: x"}) << "only the line that is no number is the user's";
}

TEST_F(Run, RewritesTheFieldsItOwnsAndResolvesTheLine)
{
    StockFilters f;
    f.Chk_Periodo = true;
    f.DT_Inicial = QDate(2026, 3, 1);
    f.DT_Final = QDate(2026, 3, 2);
    // A typed age that the production period overrides: the run counts the upper bound from
    // DT_Inicial and writes 8 over the 2.
    f.EdtDiasEstoqueFim = "2";
    f.edLinha = "20";
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 3, 4);
    f.Edt_Almoxarifado = "x";
    RunOutcome outcome = run(f);
    // The warehouse "x" counts as every warehouse, where label 8 left
    // without an exit date.
    EXPECT_TRUE(std::holds_alternative<Refusal>(outcome));
    // These values are in place although the run was refused, so the fields are rewritten before
    // the base date check ends it.
    EXPECT_EQ(f.EdtDiasEstoqueFim, "8");
    EXPECT_EQ(f.Edt_Almoxarifado, "0");
    // The typed line code 20 is looked up and becomes the line's sequence number 2.
    EXPECT_EQ(state.v_sequencialLinha, 2);
    EXPECT_EQ(state.vUtilizaFiltroDataBase, 1);

    f.Edt_Almoxarifado = "10";
    EXPECT_TRUE(std::holds_alternative<NothingToShow>(run(f)));

    // A line code that the lookup does not find ends the run with an exception; it is not taken as
    // "no line filter".
    f.edLinha = "99";
    EXPECT_THROW(run(f), std::exception);
}

// A code or number field is read once, as it comes in; a text that is no
// number is refused with the conversion's message where the run first needs
// the value, and not at all in a field this run does not read.
TEST_F(Run, AFieldThatIsNoNumberIsRefusedOnlyWhereTheRunReadsIt)
{
    struct Case {
        const char* name;
        std::function<void(StockFilters&)> fill;
        const char* error; // empty: the run goes on to the report
    };
    // The expected texts quote the field exactly as typed, so a blank company shows its space. The
    // last case fills the address field, which only matters to another break than Linha.
    const Case cases[] = {
        {"contract", [](StockFilters& f) { f.edContrato = "12a"; }, "'12a' is not a valid integer value"},
        {"company", [](StockFilters& f) { f.edt_empresa = " "; }, "' ' is not a valid integer value"},
        {"stock age", [](StockFilters& f) { f.EdtDiasEstoqueIni = "x"; }, "'x' is not a valid floating point value"},
        {"address of another break", [](StockFilters& f) { f.Edt_Endereco = "abc"; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockFilters f;
        f.cmbQuebra = Break::Linha;
        c.fill(f);
        if (*c.error) {
            try {
                run(f);
                ADD_FAILURE() << "no error";
            } catch (const ConversionError& e) {
                // Only ConversionError is caught, so an error of another type escapes and fails
                // the test.
                EXPECT_STREQ(e.what(), c.error);
            }
        } else {
            EXPECT_NO_THROW(run(f));
        }
    }
}

TEST_F(Run, PreparesTheVariantWithTheListsOfTheReportType)
{
    StockFilters f;
    f.cmbQuebra = Break::Contrato;
    f.rgTipoRelatorio = Analitico;
    // With addressed boxes grouped, the boxes of a main row are shared out over two lists, the
    // analytic one and the addressed one.
    f.chkAgruparEnderecadas = true;
    RunOutcome outcome = run(f);
    auto report = prepared(outcome);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->layoutName(), "ppReport_Contrato");
    ASSERT_TRUE(report->analyticList());
    ASSERT_TRUE(report->addressedList());
    db::Query& main = report->mainQuery();
    ASSERT_TRUE(main.isOpen());
    qint64 listed = 0;
    for (main.first(); !main.eof(); main.next()) {
        // The lists belong to the current main row and have to be opened again after each step;
        // otherwise the counts of an earlier row would be added again.
        report->reopenLists();
        listed += report->analyticList()->recordCount() + report->addressedList()->recordCount();
    }
    // Boxes missing from both lists or standing in both would upset this sum. boxes() moves the
    // main query, so it can only be called after the loop.
    EXPECT_EQ(listed, boxes(main));
    EXPECT_GT(listed, 0);

    f.chkAgruparEnderecadas = false;
    outcome = run(f);
    // This destroys the first report, and main refers to a query inside it, so main must not be
    // used from here on.
    report = prepared(outcome);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->analyticList());
    EXPECT_FALSE(report->addressedList());

    f.rgTipoRelatorio = Sintetico;
    // The synthetic form has a layout of its own and no list of single boxes.
    f.cmbQuebra = Break::CamaraEndereco;
    outcome = run(f);
    report = prepared(outcome);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->layoutName(), "ppR_CamaraEnderecoSintetico");
    EXPECT_FALSE(report->analyticList());
}

// The period edits never filled, with "Data Produção" off: the statement's
// echo of the period is null, not some date far in the past.
TEST_F(Run, UnfilledPeriodBindsNull)
{
    StockFilters f;
    f.cmbQuebra = Break::Linha;
    RunOutcome outcome = run(f);
    auto report = prepared(outcome);
    ASSERT_TRUE(report);
    // Fields can only be read on a row, so an empty result has to stop the test here.
    ASSERT_FALSE(report->mainQuery().eof());
    EXPECT_TRUE(report->mainQuery().fieldByName("P_DATA_INICIAL").isNull());
    EXPECT_TRUE(report->mainQuery().fieldByName("P_DATA_FINAL").isNull());
}

// Labels are packed at noon: a packing period ending on their day holds them.
TEST_F(Run, APeriodHoldsWhatWasStampedDuringItsLastDay)
{
    StockFilters f;
    f.cmbQuebra = Break::Contrato;
    f.chk_dataEmbalagem = true;
    f.DT_EmbalagemInicio = QDate(2026, 3, 1);
    // Bound as midnight at the start of 2 March, the end would drop whatever was stamped at noon
    // that day. The run has to carry the bound past the whole day.
    f.DT_EmbalagemFim = QDate(2026, 3, 2);
    RunOutcome outcome = run(f);
    auto report = prepared(outcome);
    ASSERT_TRUE(report);
    EXPECT_EQ(boxes(report->mainQuery()), 4); // labels 1, 2, 5 and the released 'G' label 6
}

// A product stored as "01001" is what the product field finds for 1001.
TEST_F(Run, FindsAProductStoredWithLeadingZeros)
{
    sql("UPDATE vorna_ven__produto SET codigo_produto = '01001' WHERE sequencial_produto = 1");
    // Each of these breaks opens a statement with a product filter of its own, so one of them
    // could miss the leading zero while the others find it.
    for (Break b : {Break::Contrato, Break::Produto, Break::CamaraEndereco}) {
        StockFilters f;
        f.cmbQuebra = b;
        f.EdtProduto = "1001";
        RunOutcome outcome = run(f);
        auto report = prepared(outcome);
        ASSERT_TRUE(report) << breakCaption(b).toStdString();
        EXPECT_EQ(boxes(report->mainQuery()), 3) << breakCaption(b).toStdString(); // labels 1, 2 and 9
    }
}

} // namespace
