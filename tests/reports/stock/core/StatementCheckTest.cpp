// The designed texts of the summary statements and the parameter lookup as
// data: their blocks switch off and back on without a trace, the run's
// parameters survive any switching, and every text runs on the stand-in.
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/ReportOpening.h"

#include "reports/stock/core/HandlerTable.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/core/Variants.h"

#include "platform/db/Query.h"
#include "module/data/SqlBlocks.h"
#include "reports/stock/core/StatementCatalogue.h"

#include <gtest/gtest.h>

using namespace stocktest;

// Test names and failures print the statement's name.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// Every summary statement by name. Both parameterised suites run over this list, and the names
// also serve as test names, so they may hold only letters, digits and underscores.
const QStringList kSummaries{"Q_Linha", "Q_Contrato", "Q_Data", "Q_DataEmbalagem", "Q_Produto", "Q_Camara",
                             "Q_Rastreabilidade", "Q_Grupo", "Q_TipoConservacao", "qryLinhaAbate", "Q_Nomenclatura",
                             "Q_LoteSeparacao", "Q_CamaraEndereco", "Q_Almoxarifado", "Q_DataFornecedor"};

// The blocks that each hold an ORDER BY. They stand once in a text, not once per branch, and only
// one may be on when the statement is opened.
const QStringList kOrderings{"P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ORDER_VALIDADECOD", "P_ORDER_VALIDADEDESC"};

class SummaryText : public ::testing::TestWithParam<QString> {
protected:
    QString designed() const { return stock::statementText(GetParam()); }
};

std::string printName(const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); }

TEST_P(SummaryText, SwitchingEveryBlockOffAndOnRestoresTheDesignedText)
{
    const QString text = designed();
    const QStringList blocks = blockNames(text);
    // With no blocks found, the checks below would pass without having switched anything.
    ASSERT_FALSE(blocks.isEmpty());
    const QString off = module::switchBlocks(text, blocks, false);
    EXPECT_FALSE(off.contains("(I)*/")) << "a block was left on";
    EXPECT_EQ(module::switchBlocks(off, blocks, true), text);
}

TEST_P(SummaryText, BeforeOpenSwitchesOffEveryBlockTheTextHolds)
{
    // The handler row is used without a null check, so each name in kSummaries needs one. The list
    // may name more blocks than the text holds; what matters is that none of the text's blocks is
    // missing from it.
    const QStringList offList = stock::switchOffList(*stock::handlerRow(GetParam()));
    for (const QString& block : blockNames(designed()))
        EXPECT_TRUE(offList.contains(block)) << block.toStdString();
}

TEST_P(SummaryText, EveryFilterBlockAndTheLotBlockStandInEveryBranch)
{
    const QString text = designed();
    // Each branch reads the label view once, so counting this FROM gives the number of branches. A
    // filter block that stands in fewer of them would leave the other branches unfiltered.
    const int branches = text.count("FROM VORNA.V_POSICAO_ETIQUETA V");
    ASSERT_GE(branches, 1);
    for (const QString& block : blockNames(text)) {
        if (kOrderings.contains(block)) {
            EXPECT_EQ(text.count("/*" + block + "(I)*/"), 1) << block.toStdString();
        } else if (!(GetParam() == "qryLinhaAbate" && block == "P_DATA_EMBALAGEM")) { // its 'G' branch has none
            EXPECT_EQ(text.count("/*" + block + "(I)*/"), branches) << block.toStdString();
        }
    }
    // Checked apart from the loop, which only sees blocks the text has: a text without any lot
    // block would pass there and fails here.
    EXPECT_EQ(text.count("/*P_LOTE_ABATE(I)*/"), branches);
}

TEST_P(SummaryText, RunParametersStandOutsideEveryBlock)
{
    db::Query q;
    // With every block off, only parameters outside the blocks are left to find. Parsing the text
    // is enough for that, so the query needs no database.
    q.setText(module::switchBlocks(designed(), blockNames(designed()), false));
    QStringList names;
    for (int i = 0; i < stock::kBreakCount; ++i) {
        const stock::Variant& v = stock::variantFor(stock::breakAt(i));
        // Several breaks can share one statement, as Produto, ProdutoValidade and ProdutoSif share
        // Q_Produto, so the names are gathered from every variant that opens it.
        if (GetParam() == QLatin1String(v.mainQuery))
            names += stock::runParameterNames(v.parameters);
    }
    for (const QString& name : names)
        EXPECT_TRUE(q.hasParam(name)) << name.toStdString();
}

// Adds one database for the whole suite. That is enough because its tests only read.
class SummaryOnStandIn : public SummaryText {
protected:
    static void SetUpTestSuite() { stand = new StandInDatabase(StandInDatabase::Data::Fixture, fixtureToday()); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    // Opens the text with every parameter null; a failure to translate or
    // prepare throws.
    void run(const QString& text)
    {
        db::Query q(&stand->database());
        q.setText(text);
        ASSERT_NO_THROW(q.open()) << text.toStdString();
        // Holds without any row, as the columns are known once the statement is open.
        EXPECT_GT(q.fieldCount(), 0);
    }
    static StandInDatabase* stand;
};
StandInDatabase* SummaryOnStandIn::stand = nullptr;

TEST_P(SummaryOnStandIn, RunsWithEveryBlockOffAndWithEveryBlockOnUnderEachOrdering)
{
    const QString text = designed();
    const QStringList blocks = blockNames(text);
    // Switching every block off takes the orderings out as well, so this text can be opened as it
    // is.
    run(module::switchBlocks(text, blocks, false));
    // One ORDER BY at a time: the designed text holds them all.
    for (const QString& ordering : kOrderings) {
        if (!blocks.contains(ordering))
            continue;
        // Leaves every filter block on and one ordering with them. The list may include orderings
        // that this text does not have.
        QStringList others = kOrderings;
        others.removeAll(ordering);
        SCOPED_TRACE(ordering.toStdString());
        run(module::switchBlocks(text, others, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Summaries, SummaryText, ::testing::ValuesIn(kSummaries), printName);
INSTANTIATE_TEST_SUITE_P(Summaries, SummaryOnStandIn, ::testing::ValuesIn(kSummaries), printName);

TEST(ParameterLookup, ReadsTheCompanysSlaughterLotSetting)
{
    StandInDatabase stand(StandInDatabase::Data::Fixture, fixtureToday());
    db::Query q(&stand.database());
    q.setText(stock::statementText("Q_Parametros"));
    for (const auto& [company, expected] : {std::pair{1, 1}, std::pair{2, 0}}) {
        // The query is closed before the parameter changes, so that each company is read by a
        // fresh run of the statement.
        q.close();
        q.setFloat("codigo_empresa", company);
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName("IMPRIME_LOTE_ABATE_TESTEIRA").value().toInteger(), expected) << company;
    }
    q.close();
    // An unknown company gives no row at all, which a caller must tell apart from a setting of 0.
    q.setFloat("codigo_empresa", 99);
    q.open();
    EXPECT_TRUE(q.eof());
}

} // namespace
