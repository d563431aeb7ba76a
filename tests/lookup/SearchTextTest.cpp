// Search conditions and sorting lines, without a window.
#include "lookup/PesquisaGlobal.h"
#include "lookup/SearchText.h"

#include <gtest/gtest.h>

using namespace lookup;

// One search comparison: the operator as offered to the user, the text as typed, and the SQL and
// bound value expected from them. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct PredicadoCase {
    const char* name;
    const char* operador;
    const char* valor;
    const char* sql;
    const char* bound;
};

class PredicadoTest : public ::testing::TestWithParam<PredicadoCase> {};

// The typed text must appear in the value alone; the SQL holds just the operator and the
// parameter's name.
TEST_P(PredicadoTest, ValueIsBoundNeverWritten)
{
    const PredicadoCase& c = GetParam();
    const Comparison got = Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
    EXPECT_EQ(got.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(got.value, QString::fromUtf8(c.bound));
}

// The LIKE operators differ only in where the percent sign goes: after the text for "Iniciado",
// before it for "Finalizado", on both sides for "Contendo". Blanks around " d'alho " are cut, so
// two blanks become %%, which matches whatever is not NULL. Wildcards typed by the user pass
// through unescaped.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, PredicadoTest,
    ::testing::Values(PredicadoCase{"Contendo", "Contendo", " d'alho ", "LIKE :PESQUISA_VALOR", "%d'alho%"},
                      PredicadoCase{"Iniciado", "Iniciado", "ac_m", "LIKE :PESQUISA_VALOR", "ac_m%"},
                      PredicadoCase{"Finalizado", "Finalizado", "100%", "LIKE :PESQUISA_VALOR", "%100%"},
                      PredicadoCase{"Equal", "=", "' OR 1=1 --", "= :PESQUISA_VALOR", "' OR 1=1 --"},
                      PredicadoCase{"NotEqual", "<>", "x", "<> :PESQUISA_VALOR", "x"},
                      PredicadoCase{"EmptyContendo", "Contendo", "  ", "LIKE :PESQUISA_VALOR", "%%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchConditionTest, CaseOptionMapsColumnAndAccentedValue)
{
    // Upper has to treat both sides alike: the column is wrapped in the SQL and the value is
    // raised here, accented letters included, so pão becomes PÃO.
    const Condition upper = searchCondition(QStringLiteral("Descrição"), CaseOption::Upper, QStringLiteral("="),
                                            QStringLiteral("pão"));
    EXPECT_EQ(upper.line, QStringLiteral("WHERE Upper(\"Descrição\") = :PESQUISA_VALOR"));
    EXPECT_EQ(upper.value, QStringLiteral("PÃO"));
    // A quote inside a column name is doubled to keep the quoted name whole. Exact leaves column
    // and value in their own case.
    const Condition exact = searchCondition(QStringLiteral("a\"b"), CaseOption::Exact, QStringLiteral("Iniciado"),
                                            QStringLiteral("Pão"));
    EXPECT_EQ(exact.line, QStringLiteral("WHERE \"a\"\"b\" LIKE :PESQUISA_VALOR"));
    EXPECT_EQ(exact.value, QStringLiteral("Pão%"));
    // The operator is one of the offered names, not SQL; an unknown one throws instead of reaching
    // the statement.
    EXPECT_THROW(Predicado(QStringLiteral("LIKE"), QStringLiteral("x")), std::invalid_argument);
}

TEST(SearchTextLayoutTest, ConditionAndSortingReplaceTheirOldLines)
{
    // The statement is split at its line breaks and the sorting column is trimmed. The markers
    // show the later calls where the condition and the sorting belong.
    QStringList lines = wrapStatement(QStringLiteral("select a,\nb from t"), QStringLiteral(" b "));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select a,", "b from t", ")", kWhereMarker, kOrderByMarker,
                                  "ORDER BY \"b\""}));
    // The second condition takes the place of the first, so repeated searches do not pile up
    // lines, and the sorting is exchanged without touching the condition.
    lines = replaceCondition(lines, QStringLiteral("WHERE 1"));
    lines = replaceCondition(lines, QStringLiteral("WHERE 2"));
    lines = replaceSorting(lines, QStringLiteral("a"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select a,", "b from t", ")", kWhereMarker, "WHERE 2",
                                  kOrderByMarker, "ORDER BY \"a\""}));
    // A text without markers gets both at the first sorting.
    EXPECT_EQ(replaceSorting({QStringLiteral("select 1")}, QStringLiteral("x")),
              (QStringList{"select 1", kWhereMarker, kOrderByMarker, "ORDER BY \"x\""}));
}

TEST(ToggledSortingTest, AscendingThenDescendingOnTheOuterStatement)
{
    // The inner "order by a" belongs to the subquery and must survive every toggle; only a sorting
    // after the outer statement may be replaced.
    const QString base = QStringLiteral("select * from (select a from t order by a) where a like :WordSearch");
    // The function gets nothing but the text and the column, so the direction of the last sorting
    // has to be read from the text itself.
    const QString asc = toggledSorting(base, QStringLiteral("A"));
    EXPECT_EQ(asc, base + QStringLiteral(" order by \"A\" ASC /* ORDER ASC */"));
    const QString desc = toggledSorting(asc, QStringLiteral("A"));
    EXPECT_EQ(desc, base + QStringLiteral(" order by \"A\" DESC /* ORDER DESC */"));
    EXPECT_EQ(toggledSorting(desc, QStringLiteral("A")), asc);
    // Another column starts ascending again, even though the last sorting was descending.
    EXPECT_EQ(toggledSorting(desc, QStringLiteral("B")), base + QStringLiteral(" order by \"B\" ASC /* ORDER ASC */"));
}
