// The short cuts for per-label conversions give what the general functions
// give, on the inputs they take and on the ones they hand back.
#include "tests/platform/sql/SqlFixture.h"

#include <sqlite3.h>

using namespace sqltest;

namespace {

class FastPaths : public SqlFixture {
protected:
    // The value (or the error) of one SQLite expression, as the fixture
    // prints cells, with its storage class.
    QString eval(const QString& expression)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, ("SELECT " + expression + ", typeof(" + expression + ")").toUtf8().constData(), -1, &s,
                               nullptr)
            != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db_));
        QString out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                + u' ' + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        else
            out = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(s);
        return out;
    }
};

TEST_F(FastPaths, DayTruncationAgreesWithTheFormattedOne)
{
    // Whole and partial days on both sides of the epoch, the half second
    // before midnight that rounds into the next day, the edges of the
    // calendar the general form accepts, text and null.
    const char* const values[] = {"0",          "45301",      "45301.35",       "45301.999996", "45301.99999",
                                  "-1.25",      "-0.000001",  "2958465.999",    "3000000",      "3000000.5",
                                  "-3000000.5", "1e300",      "'45301.5'",      "'10/01/2024'", "NULL"};
    for (const char* v : values) {
        const QString value = QString::fromLatin1(v);
        EXPECT_EQ(eval("ora_trunc_day(" + value + ")"), eval("ora_trunc_date(" + value + ", 'DD')")) << v;
    }
}

TEST_F(FastPaths, DigitTextConvertsAsAnyNumberText)
{
    // Leading zeros, the longest text taken as plain digits and one past
    // it, and the forms left to the general parse: blanks, sign, point,
    // comma, no digits at all.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"'007'", "7 integer"},
        {"'123456789012345'", "123456789012345 integer"},
        {"'1234567890123456'", "1234567890123456 integer"},
        {"' 12'", "12 integer"},
        {"'-5'", "-5 integer"},
        {"'1.5'", "1.5 real"},
        {"'1,5'", "ORA-01722: invalid number"}, // ',' is no decimal character without a session that says so
        {"'12a'", "ORA-01722: invalid number"},
        {"''", " null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(QStringLiteral("ora_to_number(%1)").arg(QLatin1String(c.text))), QLatin1String(c.expected)) << c.text;
}

TEST_F(FastPaths, TruncatedSysdateIsReadOncePerExecution)
{
    const int before = sysdateCalls;
    const Rows rows = run(QStringLiteral(
        "SELECT TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO), TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY HH24:MI:SS') FROM VORNA.ETIQUETA V ORDER BY V.ID"));
    EXPECT_EQ(sysdateCalls, before + 1);
    ASSERT_EQ(rows.size(), 3u);
    for (const Row& r : rows)
        EXPECT_EQ(r[1], QStringLiteral("01/03/2024 00:00:00"));
    EXPECT_EQ(rows[0][0], QStringLiteral("51")); // produced 10/01/2024 08:30
}

TEST_F(FastPaths, NumberTakesNoConversionPerRow)
{
    // The derived column holds a number; converting it again would cost a
    // call per row for nothing. Text still converts.
    const QString oracle = QStringLiteral(
        "SELECT TO_NUMBER(T.N) + 1, TO_NUMBER(T.N * 2) FROM (SELECT TO_NUMBER(V.CODIGO || '2') N FROM VORNA.ETIQUETA V WHERE V.ID = 1) T");
    EXPECT_EQ(rowsText(run(oracle)), QStringLiteral("73|144"));
    EXPECT_EQ(translator_->translate(oracle, db_)->statements.last().count(QStringLiteral("ora_to_number")), 1);
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT TO_NUMBER(1.5), TO_NUMBER(-0) FROM DUAL"))), QStringLiteral("1.5|0"));
}

TEST_F(FastPaths, TableBehindAWaitingOneIsNotScannedAheadOfTheOuterJoins)
{
    // D is reached only through the optional O, and CA only through D: both
    // come after O's LEFT JOIN, where the planner can look them up by key.
    const QString oracle = QStringLiteral(
        "SELECT V.ID, D.NOME, CA.DESCRICAO FROM VORNA.ETIQUETA V, VORNA_MAT.CAMARA CA, VORNA_PEC.DESTINO D, VORNA_VEN.ORDEM_VENDA O "
        "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) AND D.ID_DESTINO = O.ID_DESTINO AND CA.ID_CAMARA = D.ID_DESTINO * 100 ORDER BY V.ID");
    EXPECT_EQ(rowsText(run(oracle)), QStringLiteral("1|Destino X|Camara Um"));
    const QString sql = translator_->translate(oracle, db_)->statements.last();
    EXPECT_LT(sql.indexOf(QStringLiteral("LEFT JOIN")), sql.indexOf(QStringLiteral("AS `CA`"))) << sql.toStdString();
    EXPECT_LT(sql.indexOf(QStringLiteral("LEFT JOIN")), sql.indexOf(QStringLiteral("AS `D`"))) << sql.toStdString();
}

} // namespace
