// Statements built to break the adapter: every shape that once exhausted
// the stack or the memory must come back as an error, and the connection
// must stay usable afterwards. The suite runs under the sanitizers too,
// where stack frames are several times larger.
#include "tests/platform/sql/SqlFixture.h"

#include <functional>

using namespace sqltest;

namespace {

QString repeated(const QString& piece, int times, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << piece;
    return parts.join(separator);
}

QString nested(const QString& open, const QString& inner, const QString& close, int times)
{
    return open.repeated(times) + inner + close.repeated(times);
}

// N conditions grouped in a balanced tree of ANDs: shallow as written, but
// a long chain once the (+) rewrite regroups them.
QString balancedAnd(int from, int count)
{
    if (count == 1)
        return QStringLiteral("V.ID <> %1").arg(from);
    const int half = count / 2;
    return u'(' + balancedAnd(from, half) + QStringLiteral(" AND ") + balancedAnd(from + half, count - half) + u')';
}

struct Hostile {
    const char* name;
    std::function<QString()> text;
    const char* message;
};

const char* const kTooDeep = "nested too deeply";
const char* const kTooBig = "too big";

const Hostile kHostile[] = {
    {"LongPlusChain", [] { return QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 20000, QStringLiteral(" + ")) + QStringLiteral(" FROM DUAL"); }, kTooDeep},
    {"LongOrChain", [] { return QStringLiteral("SELECT 1 FROM DUAL WHERE ") + repeated(QStringLiteral("1 = 2"), 20000, QStringLiteral(" OR ")); }, kTooDeep},
    {"LongAndChain", [] { return QStringLiteral("SELECT 1 FROM DUAL WHERE ") + repeated(QStringLiteral("1 = 1"), 20000, QStringLiteral(" AND ")); }, kTooDeep},
    {"LongConcatChain", [] { return QStringLiteral("SELECT ") + repeated(QStringLiteral("'a'"), 20000, QStringLiteral(" || ")); }, kTooDeep},
    {"LongProductChain", [] { return QStringLiteral("SELECT ") + repeated(QStringLiteral("2"), 20000, QStringLiteral(" * ")) + QStringLiteral(" FROM DUAL"); }, kTooDeep},
    {"ChainsInsideParentheses",
     [] { return QStringLiteral("SELECT ") + nested(QStringLiteral("(1 + "), repeated(QStringLiteral("1"), 150, QStringLiteral(" + ")), QStringLiteral(")"), 90) + QStringLiteral(" FROM DUAL"); },
     kTooDeep},
    {"DeepParentheses", [] { return QStringLiteral("SELECT ") + nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 50000) + QStringLiteral(" FROM DUAL"); }, kTooDeep},
    {"DeepCalls", [] { return QStringLiteral("SELECT ") + nested(QStringLiteral("NVL("), QStringLiteral("1"), QStringLiteral(", 0)"), 20000) + QStringLiteral(" FROM DUAL"); }, kTooDeep},
    {"DeepNot", [] { return QStringLiteral("SELECT 1 FROM DUAL WHERE ") + QStringLiteral("NOT ").repeated(20000) + QStringLiteral("1 = 1"); }, kTooDeep},
    {"DeepSigns", [] { return QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(20000) + QStringLiteral("1 FROM DUAL"); }, kTooDeep},
    {"DeepCase",
     [] { return QStringLiteral("SELECT ") + nested(QStringLiteral("CASE WHEN 1 = 1 THEN "), QStringLiteral("1"), QStringLiteral(" END"), 20000) + QStringLiteral(" FROM DUAL"); },
     kTooDeep},
    {"DeepScalarSubqueries",
     [] { return nested(QStringLiteral("SELECT ("), QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral(") FROM DUAL"), 5000); }, kTooDeep},
    {"DeepDerivedTables",
     [] { return nested(QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral(")"), 5000); }, kTooDeep},
    {"BalancedConditionsRegroupedByOuterJoin",
     [] {
         return QStringLiteral("SELECT V.ID FROM VORNA.ETIQUETA V, VORNA_MAT.CAMARA C WHERE C.ID_CAMARA(+) = V.ID_CAMARA AND ")
             + balancedAnd(0, 4096);
     },
     kTooDeep},
    {"LpadOfATrillion", [] { return QStringLiteral("SELECT LPAD('x', 1000000000000) FROM DUAL"); }, kTooBig},
    {"RpadOfAHugeNumber", [] { return QStringLiteral("SELECT RPAD('x', 1e300, 'ab') FROM DUAL"); }, kTooBig},
    {"LpadPastTheLengthLimit", [] { return QStringLiteral("SELECT LPAD('x', 1000000001, 'y') FROM DUAL"); }, kTooBig},
    {"ReplaceThatMultiplies",
     [] { return QStringLiteral("SELECT REPLACE(RPAD('x', 1000000, 'x'), 'x', RPAD('y', 2000, 'y')) FROM DUAL"); }, kTooBig},
};

class HostileStatements : public SqlFixture, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileStatements, AreRefusedWithAnErrorAndTheConnectionLivesOn)
{
    const QString msg = errorOf(GetParam().text());
    EXPECT_TRUE(msg.contains(QString::fromUtf8(GetParam().message), Qt::CaseInsensitive)) << msg.left(300).toStdString();
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT COUNT(*) FROM VORNA.ETIQUETA"))), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Statements, HostileStatements, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

class NearTheBounds : public SqlFixture {};

// The bounds sit well above anything a designed statement needs: chains and
// pads of ordinary size still run and give their value.
TEST_F(NearTheBounds, OrdinaryStatementsStillRun)
{
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 80, QStringLiteral(" + ")) + QStringLiteral(" FROM DUAL"))),
              QStringLiteral("80"));
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE ")
                           + repeated(QStringLiteral("V.ID = 1"), 80, QStringLiteral(" OR ")))),
              QStringLiteral("1"));
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT LENGTH(LPAD('x', 100000, 'ab')), SUBSTR('abc', 1e300), LPAD('abc', 2) FROM DUAL"))),
              QStringLiteral("100000|<null>|ab"));
}

} // namespace
