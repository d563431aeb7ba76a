// What the command-line tool reads: scripts split into statements for both
// dialects, bind arguments with their types, and cells of its TSV output.
#include "hostdb/SqlScript.h"

#include <gtest/gtest.h>

namespace hostdb {
namespace {

// With false as its second argument, splitStatements follows Oracle script rules: a semicolon ends
// a plain statement and is dropped, while a block keeps the one after its END.
TEST(SqlScript, SplitsOracleTextAtSemicolonsSlashesAndBlockEnds)
{
    // The second statement has no semicolon of its own, so only the slash alone on its line ends
    // it, and the quoted ';' must not. The last one ends with the text.
    const QString script = QStringLiteral(
        "select 1 from dual;\n"
        "select ';' x\n  from dual\n/\n"
        "BEGIN\n  VORNA.PKG_VORNA.SET_EMPRESA(2);\nEND;\n"
        "delete vorna.clausula_in where chave = 1");
    EXPECT_EQ(splitStatements(script, false),
              (QStringList{QStringLiteral("select 1 from dual"), QStringLiteral("select ';' x\n  from dual"),
                           QStringLiteral("BEGIN\n  VORNA.PKG_VORNA.SET_EMPRESA(2);\nEND;"),
                           QStringLiteral("delete vorna.clausula_in where chave = 1")}));
}

TEST(SqlScript, SplitsSqliteTextWhereSqliteSaysItIsComplete)
{
    const QString script = QStringLiteral(
        "CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  INSERT INTO b VALUES (1);\nEND;\nSELECT 'a;b';\n\n");
    // Unlike the Oracle split, each statement keeps its closing semicolon. The one inside the
    // trigger body does not split, and the blank lines at the end add no empty statement.
    EXPECT_EQ(splitStatements(script, true),
              (QStringList{QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  INSERT INTO b VALUES (1);\nEND;"),
                           QStringLiteral("SELECT 'a;b';")}));
}

TEST(SqlScript, SplitsStatementsThatShareALine)
{
    const QString oracle = QStringLiteral(
        "select 1 from dual; select ';' \"a;b\", q'[;]' from dual /* ; */; -- last; not a statement\n"
        "select 'it''s;' from dual;select 2 from dual -- ;\n;   \n");
    // A comment before the semicolon stays with its statement; one after it opens the next, even
    // on the same line. The semicolon in "-- ;" ends nothing, so the one on the following line
    // does.
    EXPECT_EQ(splitStatements(oracle, false),
              (QStringList{QStringLiteral("select 1 from dual"), QStringLiteral("select ';' \"a;b\", q'[;]' from dual /* ; */"),
                           QStringLiteral("-- last; not a statement\nselect 'it''s;' from dual"),
                           QStringLiteral("select 2 from dual -- ;")}));
    // Square brackets quote a name in SQLite, so the semicolon in [a;b] is part of the alias.
    EXPECT_EQ(splitStatements(QStringLiteral("SELECT 1; SELECT '[;]' AS [a;b];"), true),
              (QStringList{QStringLiteral("SELECT 1;"), QStringLiteral("SELECT '[;]' AS [a;b];")}));
}

TEST(SqlScript, BindArgumentsTakeTheirTypeFromTheValueOrTheTag)
{
    // Dates read back as day numbers: 2026-03-02 is 46083, and noon adds half a day. The text tag
    // keeps the zeros of 007, a leading colon is accepted, and an empty value binds null.
    const struct {
        const char* argument;
        db::Value::Kind kind;
        const char* text;
    } cases[] = {
        {"P_CODIGO_EMPRESA=1", db::Value::Kind::Integer, "1"},
        {"p_peso=2.5", db::Value::Kind::Float, "2.5"},
        {"DATA_BASE=2026-03-02", db::Value::Kind::Date, "46083"},
        {"DATA_BASE=2026-03-02 12:00", db::Value::Kind::DateTime, "46083.5"},
        {"P_CODIGO_SIF:text=007", db::Value::Kind::Text, "007"},
        {":P_FORNECEDOR=1  Fornecedor", db::Value::Kind::Text, "1  Fornecedor"},
        {"P_CONTRATO=", db::Value::Kind::Null, ""},
    };
    for (const auto& c : cases) {
        const auto bind = parseBindArgument(QString::fromUtf8(c.argument));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(bind.has_value()) << c.argument;
        EXPECT_EQ(bind->value.kind(), c.kind) << c.argument;
        EXPECT_EQ(bind->value.toText(), QLatin1String(c.text)) << c.argument;
    }
    // Refused in turn: no equals sign, a value that does not fit its tag, and a space in the name.
    EXPECT_EQ(parseBindArgument(QStringLiteral("P_X")), std::nullopt);
    EXPECT_EQ(parseBindArgument(QStringLiteral("P_X:number=abc")), std::nullopt);
    EXPECT_EQ(parseBindArgument(QStringLiteral("P X=1")), std::nullopt);
}

TEST(SqlScript, TsvCellsShowDatesAndEscapeSeparators)
{
    // The true flag has a plain number shown as a date; a whole day number leaves out the time.
    EXPECT_EQ(tsvCell(db::Value::fromFloat(46083.5), true), QStringLiteral("2026-03-02 12:00:00"));
    EXPECT_EQ(tsvCell(db::Value::fromFloat(46083), true), QStringLiteral("2026-03-02"));
    // The tool passes the session's date format.
    EXPECT_EQ(tsvCell(db::Value::fromFloat(46083.5), true, QStringLiteral("DD/MM/YYYY HH24:MI:SS")),
              QStringLiteral("02/03/2026 12:00:00"));
    // A value of date kind is formatted as one even with the flag false.
    EXPECT_EQ(tsvCell(db::Value::fromDate(46083), false, QStringLiteral("DD-MON-RR")), QStringLiteral("02-MAR-26"));
    // Tab, newline and backslash each become two characters, so a cell cannot break its row or
    // column.
    EXPECT_EQ(tsvCell(db::Value::fromText(QStringLiteral("a\tb\nc\\")), false), QStringLiteral("a\\tb\\nc\\\\"));
    // The tool passes the session's decimal character; texts keep theirs.
    EXPECT_EQ(tsvCell(db::Value::fromFloat(-0.25), false, {}, u','), QStringLiteral("-0,25"));
    EXPECT_EQ(tsvCell(db::Value::fromText(QStringLiteral("1.5")), false, {}, u','), QStringLiteral("1.5"));
    EXPECT_EQ(tsvCell(db::Value(), false), QString());
    EXPECT_EQ(tsvCell(db::Value::fromBytes(QByteArray(5, 'x')), false), QStringLiteral("<blob 5 bytes>"));
}

} // namespace
} // namespace hostdb
