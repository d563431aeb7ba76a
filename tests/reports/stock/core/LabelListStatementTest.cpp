// The label lists' designed texts: the block switch gives them back intact,
// each block stands in every branch, the parameters bound before any block
// is switched on stand outside every block, and each text translates and
// runs on the stand-in with all blocks on and all off.
#include "tests/reports/stock/core/support/ReportOpening.h"
#include "tests/reports/stock/core/support/StockDatabase.h"

#include "module/data/SqlBlocks.h"
#include "reports/stock/core/StatementCatalogue.h"

#include "platform/db/ParamParser.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace labellist;

namespace {

// Compares each list's statement text with what the flags of its definition lead to expect. The
// function expectedBlocks gives the names of the switchable blocks in text order, branchesOf how
// often a block normally occurs, and unconditionalParams the parameters left once the blocks are
// off. Block names are taken from the designed text before anything is switched, and parameters
// are compared as sets, so their order and repeats don't matter. Just one test opens the texts on
// a database.
QSet<QString> paramsOf(const QString& text)
{
    QSet<QString> names;
    for (const QString& n : db::parseParameters(text).names)
        names.insert(n);
    return names;
}

// Doubles as the number of times a filter block's markers must occur, since each branch carries
// its own copy.
int branchesOf(const ListDefinition& list) { return list.joins == ListDefinition::Joins::Classification ? 3 : 2; }

QSet<QString> unconditionalParams(const ListDefinition& list)
{
    QSet<QString> names{"P_SEQUENCIAL_PRODUTO", "P_TENDAL", "P_DIA_ESTOQUE_INI", "P_DIA_ESTOQUE_FIM",
                        "FILTRA_SIF", "FILTRA_PROD_BLOQ", "FILTRA_DATA_BASE"};
    if (list.joins != ListDefinition::Joins::Classification)
        names += QSet<QString>{"P_DESOSSA", "P_MIUDO", "P_SUBPRODUTO"};
    if (list.keySif)
        names += QSet<QString>{"P_QUEBRA_SIF", "P_CODIGO_SIF"};
    if (list.keyFornecedor)
        names.insert("P_FORNECEDOR");
    // The keys that split a summary row beyond the list's own keys.
    if (list.name.startsWith(QLatin1String("Q_ProdutoAna")))
        names += QSet<QString>{"P_DIAS_VALIDADE", "P_QUEBRA_VALIDADE", "P_DATA_VALIDADE", "P_VALIDADE_BASE"};
    if (list.joins == ListDefinition::Joins::Lot)
        names.insert("P_ETIQUETA_LOTE");
    // A prefix test also takes in a list whose name adds a suffix, as the chamber pair does with
    // Enderecadas.
    if (list.name.startsWith(QLatin1String("Q_DataEmbalagemAna")))
        names.insert("P_DATA_ETIQUETA");
    if (list.joins == ListDefinition::Joins::Classification)
        names.insert("P_QUALIDADE_CARCACA");
    if (list.name.startsWith(QLatin1String("Q_NomenclaturaAna")))
        names.insert("P_CODIGO_NOMENCLATURA");
    return names;
}

// Order matters: the result is compared as a list with the names found in the text, so an optional
// block must be added at the place where it stands there, such as the two trace blocks between
// P_SEM_CAMARA and P_DATA.
QStringList expectedBlocks(const ListDefinition& list)
{
    QStringList names{"P_CANCELADO", "P_EXPEDIDO", "P_CODIGO_EMPRESA", "P_LINHA", "P_CONTRATO", "SEM_CONTRATO",
                      "P_CAMARA", "P_SEM_CAMARA"};
    if (list.keyRastreabilidade)
        names << "P_RASTREABILIDADE" << "SEM_RASTREABILIDADE";
    names << "P_DATA" << "P_DATA_EMBALAGEM" << "P_ALMOXARIFADO";
    if (list.analytic && list.quebraBlock)
        names << "P_QUEBRA_ENDERECAMENTO";
    names << "P_LOTE_ABATE" << "P_ESPECIE_MOVIMENTO" << "P_MIX_PRODUTO" << "P_DATA_BASE" << "P_ID_TIPO_CONSERVACAO"
          << "P_DISPONIVEL_VENDA";
    return names;
}

TEST(LabelListStatement, SwitchingEveryBlockOffAndOnRestoresTheDesignedText)
{
    for (const ListDefinition& list : labelLists()) {
        SCOPED_TRACE(list.name.toStdString());
        const QString designed = stock::statementText(list.name);
        const QStringList names = stocktest::blockNames(designed);
        const QString off = module::switchBlocks(designed, names, false);
        // No opening marker may survive, or a block would have stayed switched on.
        EXPECT_FALSE(off.contains(QStringLiteral("(I)*/")));
        EXPECT_EQ(module::switchBlocks(off, names, true), designed);
    }
}

TEST(LabelListStatement, HoldsEveryFilterBlockInEveryBranch)
{
    for (const ListDefinition& list : labelLists()) {
        SCOPED_TRACE(list.name.toStdString());
        const QString designed = stock::statementText(list.name);
        EXPECT_EQ(stocktest::blockNames(designed), expectedBlocks(list));
        for (const QString& name : expectedBlocks(list)) {
            int expected = branchesOf(list);
            // The Tendal branch of the classification lists ignores the packing period.
            if (name == QLatin1String("P_DATA_EMBALAGEM") && list.joins == ListDefinition::Joins::Classification)
                expected = 2;
            // The whole marker is counted, so P_DATA isn't found inside P_DATA_EMBALAGEM. For
            // P_LINHA in a list with two branches this asks for two opening and two closing
            // markers.
            EXPECT_EQ(designed.count("/*" + name + "(I)*/"), expected) << name.toStdString();
            EXPECT_EQ(designed.count("/*" + name + "(F)*/"), expected) << name.toStdString();
        }
    }
}

TEST(LabelListStatement, ParametersBoundBeforeAnyBlockStandOutsideEveryBlock)
{
    for (const ListDefinition& list : labelLists()) {
        SCOPED_TRACE(list.name.toStdString());
        const QString designed = stock::statementText(list.name);
        const QString off = module::switchBlocks(designed, stocktest::blockNames(designed), false);
        // Equality of the sets fails both ways: when a parameter expected outside has moved into a
        // block, and when an unexpected one stands outside.
        EXPECT_EQ(paramsOf(off), unconditionalParams(list));
    }
}

TEST(LabelListStatement, TranslatesAndRunsWithAllBlocksOnAndAllOff)
{
    StockDatabase stand(StockDatabase::Data::Fixture, db::dayNumberFromDate(QDate(2026, 3, 10)));
    for (const ListDefinition& list : labelLists()) {
        const QString designed = stock::statementText(list.name);
        for (bool allOn : {true, false}) {
            SCOPED_TRACE(list.name.toStdString() + (allOn ? ", all blocks on" : ", all blocks off"));
            db::Query q(&stand.database());
            q.setText(allOn ? designed : module::switchBlocks(designed, stocktest::blockNames(designed), false));
            // Has to follow setText, since the parameter names come from the text. Binding each of
            // them null lets a list run without a summary row.
            for (const QString& name : q.paramNames())
                q.setNull(name);
            EXPECT_NO_THROW(q.open());
            // EXPECT_NO_THROW doesn't end the test, so a text that failed to open is kept away
            // from recordCount.
            if (q.isOpen()) {
                EXPECT_EQ(q.recordCount(), 0); // every parameter null selects nothing
            }
        }
    }
}

TEST(LabelListCatalogue, ChamberTwinIsACopyOfTheChamberList)
{
    // A change to one of the two texts has to be made in the other as well.
    EXPECT_EQ(stock::statementText("Q_CamaraAnaEnderecadas"), stock::statementText("Q_CamaraAna"));
}

} // namespace
