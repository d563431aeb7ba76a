// Statements built to break the adapter: every shape that once exhausted
// the stack or the memory must come back as an error, and the connection
// must stay usable afterwards. The suite runs under the sanitizers too,
// where stack frames are several times larger.
#include "tests/platform/sql/SqlFixture.h"

#include "platform/db/DbError.h"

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
// Past the longest VARCHAR2 (4000 bytes), refused before the text is built.
const char* const kTooBig = "ORA-01489";
const char* const kOutOfRange = "ORA-01841";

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
    {"DeepTrimFrom", [] { return QStringLiteral("SELECT ") + nested(QStringLiteral("TRIM(LEADING 'x' FROM "), QStringLiteral("'a'"), QStringLiteral(")"), 20000) + QStringLiteral(" FROM DUAL"); }, kTooDeep},
    {"DeepWith",
     [] { return nested(QStringLiteral("WITH A AS ("), QStringLiteral("SELECT 1 N FROM DUAL"), QStringLiteral(") SELECT N FROM A"), 20000); }, kTooDeep},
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
    {"YearZero", [] { return QStringLiteral("SELECT TO_DATE('01/01/0000', 'DD/MM/YYYY') FROM DUAL"); }, kOutOfRange},
    {"PrintingPastYear9999",
     [] { return QStringLiteral("SELECT TO_CHAR(TO_DATE('31/12/9999 23:00', 'DD/MM/YYYY HH24:MI') + 1, 'DD/MM/YYYY') FROM DUAL"); }, kOutOfRange},
    {"PrintingBeforeTheCalendar", [] { return QStringLiteral("SELECT TO_CHAR(TO_DATE('01/01/0001', 'DD/MM/YYYY') - 2000000) FROM DUAL"); }, kOutOfRange},
    {"RoundPastYear9999", [] { return QStringLiteral("SELECT ROUND(TO_DATE('31/12/9999', 'DD/MM/YYYY'), 'YYYY') FROM DUAL"); }, kOutOfRange},
    {"TruncFarInTheFuture", [] { return QStringLiteral("SELECT TRUNC(SYSDATE + 10000000) FROM DUAL"); }, kOutOfRange},
    {"TruncToMonthFarInThePast", [] { return QStringLiteral("SELECT TRUNC(SYSDATE - 3000000, 'MM') FROM DUAL"); }, kOutOfRange},
    {"AddMonthsPastYear9999", [] { return QStringLiteral("SELECT ADD_MONTHS(TO_DATE('15/01/9999', 'DD/MM/YYYY'), 12) FROM DUAL"); }, kOutOfRange},
    {"AddMonthsOfAHugeCount", [] { return QStringLiteral("SELECT ADD_MONTHS(SYSDATE, 1e15) FROM DUAL"); }, kOutOfRange},
    {"AddMonthsOfAHugeNegativeCount", [] { return QStringLiteral("SELECT ADD_MONTHS(SYSDATE, -1e300) FROM DUAL"); }, kOutOfRange},
    {"LastDayFarInTheFuture", [] { return QStringLiteral("SELECT LAST_DAY(SYSDATE + 5000000) FROM DUAL"); }, kOutOfRange},
    {"ToCharOfAnOverflow", [] { return QStringLiteral("SELECT TO_CHAR(1e308 * 10) FROM DUAL"); }, "ORA-01426"},
    {"ToCharOfAnOverflowWithAFormat", [] { return QStringLiteral("SELECT TO_CHAR(-1e308 * 10, '999G990D00') FROM DUAL"); }, "ORA-01426"},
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
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT LENGTH(LPAD('x', 4000, 'ab')), SUBSTR('abc', 1e300), LPAD('abc', 2) FROM DUAL"))),
              QStringLiteral("4000|<null>|ab"));
}

// The first and last days of the calendar are dates like any other: year 1
// stays year 1 (it once became 2001), and only two-digit years pick a
// century.
TEST_F(NearTheBounds, TheCalendarsEndsAreKept)
{
    EXPECT_EQ(rowsText(run(QStringLiteral(
                  "SELECT TO_CHAR(TO_DATE('01/01/0001', 'DD/MM/YYYY'), 'YYYY-MM-DD'),"
                  " TO_CHAR(TO_DATE('31/12/9999 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'YYYY-MM-DD HH24:MI:SS'),"
                  " TO_CHAR(ADD_MONTHS(TO_DATE('15/01/9999', 'DD/MM/YYYY'), 11), 'YYYY-MM-DD'),"
                  " TO_CHAR(TO_DATE('24', 'RRRR'), 'YYYY'), TO_CHAR(TO_DATE('0024', 'YYYY'), 'YYYY') FROM DUAL"))),
              QStringLiteral("0001-01-01|9999-12-31 23:59:59|9999-12-15|2024|0024"));
}

} // namespace

namespace {

// Tools translate without a connection's catalog, so nothing has checked the
// names: an unknown function is still an error in both dialects, never a crash.
TEST(WithoutCatalog, AnUnknownFunctionIsRefused)
{
    for (const sql::Dialect dialect : {sql::Dialect::Sqlite, sql::Dialect::Postgres}) {
        try {
            sql::OracleTranslator::translateUncached(QStringLiteral("SELECT NO_SUCH_FUNCTION(1) FROM DUAL"), nullptr,
                                                     nullptr, dialect);
            ADD_FAILURE() << "translated";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_FUNCTION"))) << e.message().toStdString();
        }
    }
}

} // namespace
