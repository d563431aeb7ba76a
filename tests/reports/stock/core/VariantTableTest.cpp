// The variant table against the catalogue and the layouts: every statement
// it names exists and has a handler keyed to the right summary, every
// designed layout prints some break, and the product breaks share
// one statement and layout, set apart only by their grouping flags.
#include "reports/stock/core/Binding.h"
#include "reports/stock/core/StatementCatalogue.h"
#include "reports/stock/core/Variants.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace stock;

namespace {

// Walks the breaks by index and checks each row of the table against the catalogue and the handler
// list, while gathering the layouts in use to compare their number with kLayoutCount at the end.
TEST(VariantTable, EveryBreakHasARowNamingCatalogueStatementsAndDesignedLayouts)
{
    const QStringList statements = statementNames();
    const QStringList handled = handledStatements();
    QSet<int> layoutsUsed;
    for (int i = 0; i < kBreakCount; ++i) {
        const Break quebra = breakAt(i);
        const Variant& v = variantFor(quebra);
        SCOPED_TRACE(breakCaption(quebra).toStdString());
        // The row must carry the break it was looked up by, which catches rows entered under the
        // wrong break.
        EXPECT_EQ(v.quebra, quebra);
        EXPECT_FALSE(breakCaption(quebra).isEmpty());
        const QString main = QString::fromLatin1(v.mainQuery);
        EXPECT_TRUE(statements.contains(main)) << v.mainQuery;
        EXPECT_TRUE(handled.contains(main)) << v.mainQuery;
        for (const char* list : {v.analyticList, v.addressedList}) {
            // A null name means that the break has no such list, which is allowed.
            if (!list)
                continue;
            EXPECT_TRUE(statements.contains(QString::fromLatin1(list))) << list;
            EXPECT_TRUE(handled.contains(QString::fromLatin1(list))) << list;
            // A list has to lead back to this row's own main query; one borrowed from another
            // summary would fail here.
            EXPECT_EQ(summaryOfList(QString::fromLatin1(list)), main) << list;
        }
        // A list and its sub-report come as a pair: both set or both null.
        EXPECT_EQ(v.analyticList != nullptr, v.analyticSubReport != nullptr);
        EXPECT_EQ(v.addressedList != nullptr, v.addressedSubReport != nullptr);
        // Both report types are asked because a row can print a different layout for each, as the
        // chamber address break does.
        for (TipoRelatorio tipo : {Analitico, Sintetico})
            layoutsUsed.insert(int(layoutFor(v, tipo)));
    }
    EXPECT_EQ(layoutsUsed.size(), kLayoutCount) << "a designed layout no break prints";
    // The valid indexes run from 0 to kBreakCount - 1. One step outside on either side gives
    // Break::None, which has an empty caption and no row, so looking it up throws.
    EXPECT_EQ(breakAt(-1), Break::None);
    EXPECT_EQ(breakAt(kBreakCount), Break::None);
    EXPECT_TRUE(breakCaption(Break::None).isEmpty());
    EXPECT_THROW(variantFor(Break::None), std::out_of_range);
}

TEST(VariantTable, ProductBreaksDifferOnlyInTheirGroupingFlags)
{
    struct Case {
        Break quebra;
        int sif, validade;
    };
    // The flags are the only thing telling the product breaks apart at run time: 0 and 1 split by
    // expiry date, 1 and 0 by SIF. LoteSeparacao takes the same parameters with both flags at 0.
    for (const Case c : {Case{Break::Produto, 0, 0}, Case{Break::ProdutoValidade, 0, 1}, Case{Break::ProdutoSif, 1, 0},
                         Case{Break::LoteSeparacao, 0, 0}}) {
        const Variant& v = variantFor(c.quebra);
        EXPECT_EQ(v.parameters, RunParameters::WithGrouping);
        EXPECT_EQ(v.agrupaSif, c.sif);
        EXPECT_EQ(v.agrupaValidade, c.validade);
    }
    for (Break b : {Break::ProdutoValidade, Break::ProdutoSif}) {
        // The names are C strings, so they are compared by content and not by address.
        EXPECT_STREQ(variantFor(b).mainQuery, "Q_Produto");
        EXPECT_EQ(variantFor(b).layout, Layout::Produto);
        EXPECT_STREQ(variantFor(b).analyticList, "Q_ProdutoAna");
    }
}

TEST(VariantTable, SpecialRowsCarryTheirOwnRules)
{
    // This break alone is checked for a layout per report type, and it takes no run parameters and
    // has no analytic list.
    const Variant& address = variantFor(Break::CamaraEndereco);
    EXPECT_EQ(layoutFor(address, Analitico), Layout::CamaraEnderecoAnalitico);
    EXPECT_EQ(layoutFor(address, Sintetico), Layout::CamaraEnderecoSintetico);
    EXPECT_EQ(address.parameters, RunParameters::None);
    EXPECT_EQ(address.analyticList, nullptr);
    EXPECT_EQ(address.noRowBox, BoxType::Information);
    EXPECT_EQ(variantFor(Break::Nomenclatura).noRowBox, BoxType::Warning);
    EXPECT_NE(variantFor(Break::Nomenclatura).noRowMessage, nullptr);
    EXPECT_EQ(variantFor(Break::ClassificacaoAbate).parameters, RunParameters::CarcassOnly);
    EXPECT_EQ(variantFor(Break::Camara).addressedList, nullptr);
    // Each comparison adds 0 or 1, so the sum is the number of breaks with a message for an empty
    // result. Giving another break such a message means raising the expected 2.
    int noRowChecks = 0;
    for (int i = 0; i < kBreakCount; ++i)
        noRowChecks += variantFor(breakAt(i)).noRowMessage != nullptr;
    EXPECT_EQ(noRowChecks, 2);
}

TEST(Handlers, OneForEveryStatementButTheParameterLookupFoundByItsName)
{
    // Both lists are sorted before the comparison, since only their members matter and not the
    // order in which they are registered. A new statement needs a handler and a higher count
    // below.
    QStringList expected = statementNames();
    expected.removeAll(QStringLiteral("Q_Parametros"));
    QStringList handled = handledStatements();
    handled.sort();
    expected.sort();
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(handled.size(), 43);
    // The names alone decide here, as the context is left empty: a statement name followed by
    // BeforeOpen is accepted, while the bare statement name is refused, and so is the parameter
    // lookup, which has no handler.
    BindingContext none;
    EXPECT_NO_THROW(beforeOpenHandler(QStringLiteral("Q_ContratoAnaBeforeOpen"), none));
    EXPECT_NO_THROW(beforeOpenHandler(QStringLiteral("qryLinhaAbateAnaliticoEndBeforeOpen"), none));
    EXPECT_THROW(beforeOpenHandler(QStringLiteral("Q_ParametrosBeforeOpen"), none), std::invalid_argument);
    EXPECT_THROW(beforeOpenHandler(QStringLiteral("Q_Contrato"), none), std::invalid_argument);
}

} // namespace
