// Text put into NUMBER and DATE columns is read under the session's NLS
// conventions, as the value lists of the report rely on; bad text fails the
// statement and leaves no row behind.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Nls.h"
#include "hostdb/Settings.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"
#include "platform/sql/OracleTranslator.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

namespace hostdb::test {
namespace {

// Checks how text becomes numbers and dates: first in parseNumber and parseDate alone, then
// through inserts and updates on a fixture database, and last through Oracle SQL that the
// translator rewrites. Each column test has its own database file and connection, so conventions
// set in one do not reach another. writeSetting stores an installation's conventions, and an open
// session follows them once vorna__set_nls_parameters has run, so the tests keep to that order.
TEST(NlsParsing, NumbersFollowTheDecimalCharacter)
{
    // The first character is the decimal one, the second the group one.
    const Nls brazilian{QStringLiteral(",."), {}};
    const Nls american{QStringLiteral(".,"), {}};
    // An empty expectation means refused. Group characters are not accepted: "1.234,5" fails under
    // ",." and "3,5" under ".,", while "-1.234" under ".," is a little over minus one. Spaces
    // around a number are allowed, but a lone decimal character is no number.
    const struct {
        const char* text;
        const Nls& nls;
        std::optional<double> expected;
    } cases[] = {
        {"3,5", brazilian, 3.5},     {" -12,25 ", brazilian, -12.25}, {"42", brazilian, 42.0},
        {"1.234,5", brazilian, {}},  {"3,5", american, {}},           {"-1.234", american, -1.234},
        {"1e3", american, 1000.0},   {"abc", brazilian, {}},          {"", brazilian, {}},
        {",", brazilian, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), c.nls), c.expected) << c.text;
}

TEST(NlsParsing, DatesFollowTheFormatWithTrailingElementsOptional)
{
    const QString module = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    const double christmas = db::dayNumberFromDate(QDate(2026, 12, 25));
    // A missing time counts as midnight, and missing seconds as zero: 06:00 adds 6/24 = 0.25 of a
    // day. Another separator may stand for the slash, but impossible days, hour 25 and trailing
    // text are refused. With RR, 26 becomes 2026 and 99 becomes 1999.
    const struct {
        const char* text;
        QString format;
        std::optional<double> expected;
    } cases[] = {
        {"25/12/2026", module, christmas},
        {"25/12/2026 10:30:15", module, christmas + (10 * 3600 + 30 * 60 + 15) / 86400.0},
        {"25-12-2026 06:00", module, christmas + 0.25},
        {"31/02/2026", module, {}},
        {"25/12/2026 25:00:00", module, {}},
        {"25/12/2026 xx", module, {}},
        {"05-MAR-26", QStringLiteral("DD-MON-RR"), db::dayNumberFromDate(QDate(2026, 3, 5))},
        {"05-fev-99", QStringLiteral("DD-MON-RR"), db::dayNumberFromDate(QDate(1999, 2, 5))},
        {"2026-03-05", QStringLiteral("YYYY-MM-DD"), db::dayNumberFromDate(QDate(2026, 3, 5))},
    };
    for (const auto& c : cases) {
        // The current day is passed in and fixed at 15 June 2026, so the century chosen for RR
        // does not depend on when the test runs.
        const auto day = parseDate(QString::fromUtf8(c.text), c.format, db::dayNumberFromDate(QDate(2026, 6, 15)));
        // Fatal, because the next lines read both values and an empty one must not be
        // dereferenced.
        ASSERT_EQ(day.has_value(), c.expected.has_value()) << c.text;
        if (day) {
            // The tolerance is in days and comes to less than a tenth of a millisecond; it absorbs
            // the rounding of the time fraction.
            EXPECT_NEAR(*day, *c.expected, 1e-9) << c.text;
        }
    }
}

class NlsColumns : public ::testing::Test {
protected:
    FixtureFile file;
    // Declared after file, so it opens once the database exists and closes before the directory is
    // removed.
    SqliteHandle conn = file.connect();

    // As the module's value-list writer does it: the member always bound as text.
    QString insert(const char* column, const QString& text)
    {
        // Turns a failure into its message, so an empty string means that the row went in.
        try {
            // A column name cannot be bound as a parameter, so it is placed into the text; the
            // tests pass fixed names only.
            Statement s(conn.get(), QStringLiteral("INSERT INTO vorna__clausula_in (chave, %1) VALUES (?, ?)")
                                      .arg(QLatin1String(column)));
            s.bind(1, QStringLiteral("9")).bind(2, text).run();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    qint64 rows() { return integerOf(conn.get(), QStringLiteral("SELECT count(*) FROM vorna__clausula_in WHERE chave = 9")); }
};

TEST_F(NlsColumns, SetNlsParametersAppliesTheInstallationsConventions)
{
    // A session starts with the installation's conventions (the module's own).
    EXPECT_EQ(insert("numero", QStringLiteral("3,5")), QString());
    // Another installation: ISO dates, '.' decimals; the session follows once it sets them.
    writeSetting(conn.get(), setting::NlsNumericCharacters, QStringLiteral(".,"));
    writeSetting(conn.get(), setting::NlsDateFormat, QStringLiteral("YYYY-MM-DD"));
    // The comma is still the decimal character here: storing the settings does not change a
    // session that is already open.
    EXPECT_EQ(insert("numero", QStringLiteral("4,5")), QString());
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    EXPECT_EQ(textOf(conn.get(), QStringLiteral("SELECT host_nls_parameter('NLS_NUMERIC_CHARACTERS')")), QStringLiteral(".,"));
    // Now the comma is the group character, and the same form of number is refused.
    EXPECT_FALSE(insert("numero", QStringLiteral("5,5")).isEmpty());
    EXPECT_FALSE(insert("data", QStringLiteral("25/12/2026")).isEmpty());
    EXPECT_EQ(insert("data", QStringLiteral("2026-12-25")), QString());
    // Three values for five inserts: the two refused ones left no row. coalesce takes whichever of
    // the two columns the row filled.
    EXPECT_EQ(textOf(conn.get(), QStringLiteral(
                  "SELECT group_concat(coalesce(numero, data), '|') FROM (SELECT * FROM vorna__clausula_in WHERE chave = 9 ORDER BY rowid)")),
              QStringLiteral("3.5|4.5|%1").arg(db::dayNumberFromDate(QDate(2026, 12, 25))));
}

TEST_F(NlsColumns, AfterSetNlsParametersTextBecomesNumbersAndDates)
{
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    EXPECT_EQ(insert("numero", QStringLiteral("3,5")), QString());
    EXPECT_EQ(insert("numero", QStringLiteral("1234")), QString());
    EXPECT_EQ(insert("data", QStringLiteral("25/12/2026 10:30:00")), QString());
    EXPECT_EQ(insert("caracter", QStringLiteral("007")), QString());
    // typeof shows what is really stored: 1234 as an integer, and 007 as text with its zeros.
    // 10:30 is 10.5/24 = 0.4375 of a day, printed with 15 significant digits to match SQLite's own
    // text for a real.
    EXPECT_EQ(textOf(conn.get(), QStringLiteral(
                  "SELECT group_concat(coalesce(typeof(numero) || ':' || numero, typeof(data) || ':' || data,"
                  " typeof(caracter) || ':' || caracter), '|') FROM (SELECT * FROM vorna__clausula_in WHERE chave = 9 ORDER BY rowid)")),
              QStringLiteral("real:3.5|integer:1234|real:%1|text:007")
                  .arg(db::dayNumberFromDate(QDate(2026, 12, 25)) + 10.5 / 24, 0, 'g', 15));
    // The value lists are read by membership tests on the converted values.
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(*) FROM vorna__clausula_in WHERE chave = 9 AND numero IN (3.5, 1234)")), 2);

    // An update has to convert as well. Left as text, '7,25' would sort after all numbers in
    // SQLite and miss the numero < 100 filter below, which is there to leave out 1234.
    exec(conn.get(), QStringLiteral("UPDATE vorna__clausula_in SET numero = '7,25' WHERE numero = 3.5"));
    EXPECT_DOUBLE_EQ(realOf(conn.get(), QStringLiteral("SELECT max(numero) FROM vorna__clausula_in WHERE numero < 100")), 7.25);
}

TEST_F(NlsColumns, BadTextFailsTheStatementAndLeavesNoRow)
{
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    EXPECT_TRUE(insert("numero", QStringLiteral("12a")).contains(QLatin1String("ORA-01722")));
    EXPECT_TRUE(insert("data", QStringLiteral("31/02/2026")).contains(QLatin1String("ORA-01861")));
    // Counts over both attempts, the number and the date.
    EXPECT_EQ(rows(), 0);
}

TEST_F(NlsColumns, EveryHostTableConvertsNotOnlyTheValueList)
{
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    // Both columns get text with a comma; only the numeric one may change it.
    exec(conn.get(), QStringLiteral(
        "INSERT INTO vorna__vorna_session (name, c_value, n_value) VALUES ('*BDE*X', '1,5', '2,5')"));
    EXPECT_EQ(textOf(conn.get(), QStringLiteral("SELECT c_value || '|' || n_value FROM vorna__vorna_session WHERE name = '*BDE*X'")),
              QStringLiteral("1,5|2.5")); // text column keeps its text
}

// Columns hold what their declared size holds on Oracle.
TEST_F(NlsColumns, SizedColumnsRoundAndRefuseAsOracleDoes)
{
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    // The weight keeps three decimals: 12.34567 becomes 12.346, and the text '7,0006' is first
    // read as 7.0006 and then rounded to 7.001.
    exec(conn.get(), QStringLiteral("INSERT INTO vorna_pec__carcaca_pesagem (id_carcaca_pesagem, peso) VALUES (901, 12.34567), (902, '7,0006'), (903, 2.5)"));
    // The id column holds whole numbers, so 4.5 becomes 5, and 0.0004 rounds to 0. This shows that
    // updates round like inserts.
    exec(conn.get(), QStringLiteral("UPDATE vorna_pec__carcaca_pesagem SET id_qualidade_carcaca = 4.5, peso = 0.0004 WHERE id_carcaca_pesagem = 903"));
    EXPECT_EQ(textOf(conn.get(), QStringLiteral("SELECT group_concat(coalesce(id_qualidade_carcaca, '-') || ':' || peso, '|') "
                                                "FROM (SELECT * FROM vorna_pec__carcaca_pesagem WHERE id_carcaca_pesagem > 900 ORDER BY 1)")),
              QStringLiteral("-:12.346|-:7.001|5:0"));
    // Too many digits before the decimal point cannot be rounded away, so the value is refused.
    EXPECT_TRUE(errorOf(conn.get(), QStringLiteral("INSERT INTO vorna_pec__carcaca_pesagem (id_carcaca_pesagem, peso) VALUES (904, 12345678.9)"))
                    .startsWith(QLatin1String("ORA-01438")));
    EXPECT_TRUE(errorOf(conn.get(), QStringLiteral("INSERT INTO vorna_pec__qualidade_carcaca VALUES (901, '%1')").arg(QString(61, u'x')))
                    .startsWith(QLatin1String("ORA-12899: value too large for column \"VORNA_PEC\".\"QUALIDADE_CARCACA\".\"DESCRICAO\"")));
    // The limit of 60 counts characters: sixty ç take 120 bytes in UTF-8 and still fit. The update
    // below makes it 61 and fails.
    exec(conn.get(), QStringLiteral("INSERT INTO vorna_pec__qualidade_carcaca VALUES (901, '%1')").arg(QString(60, u'ç')));
    EXPECT_TRUE(errorOf(conn.get(), QStringLiteral("UPDATE vorna_pec__qualidade_carcaca SET descricao = descricao || 'x' WHERE id_qualidade_carcaca = 901")).startsWith(QLatin1String("ORA-12899")));
    // Rows 901 to 903 only; the refused 904 was not stored.
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(*) FROM vorna_pec__carcaca_pesagem WHERE id_carcaca_pesagem > 900")), 3);
}

// The adapter's conversions on a stand-in connection follow the session's
// conventions and the database's clock, whichever of the two was set up first.
TEST_F(NlsColumns, AdapterConversionsFollowTheSessionAndTheDatabaseClock)
{
    sql::OracleTranslator translator;
    // Attached before the clock and the conventions are set, so the conversions must look these up
    // later and not keep what held at this moment.
    translator.attach(conn.get());
    // 3 * 366 = 1098 days, more than three calendar years can hold, so the database's year differs
    // from the machine's on any day the test runs.
    setClockOffset(conn.get(), -3 * 366 * 86400.0); // SYSDATE three years back
    writeSetting(conn.get(), setting::NlsDateFormat, QStringLiteral("DD.MM.YYYY"));
    exec(conn.get(), QStringLiteral("SELECT vorna__set_nls_parameters()"));
    // A translation may consist of several statements; the last one is run for its value.
    auto oracle = [&](const char* text) {
        const auto t = translator.translate(QString::fromUtf8(text), conn.get());
        return textOf(conn.get(), t->statements.last());
    };
    // Read from the database, not computed as this year minus three: in the first days of January
    // the offset reaches back one year more.
    const int clockYear = db::dateTimeFromDayNumber(realOf(conn.get(), QStringLiteral("SELECT host_sysdate()"))).date().year();
    // Of the two spaces, one is the literal and the other is the place TO_CHAR keeps for the sign.
    // D prints the session's decimal character.
    EXPECT_EQ(oracle("SELECT 'x' || 1.5 || ' ' || TO_CHAR(2, '0D0') FROM DUAL"), QStringLiteral("x1,5  2,0"));
    // The text names no year, so it is filled in from the database's clock.
    EXPECT_EQ(oracle("SELECT TO_CHAR(TO_DATE('05/07', 'DD/MM'), 'YYYY') FROM DUAL"), QString::number(clockYear));
    // Without a format of its own, TO_CHAR uses the session's DD.MM.YYYY.
    EXPECT_EQ(oracle("SELECT TO_CHAR(TO_DATE('05/07/2024', 'DD/MM/YYYY')) FROM DUAL"), QStringLiteral("05.07.2024"));
    // The comma is understood on the way in and written on the way out: 2,25 doubled is 4,5.
    EXPECT_EQ(oracle("SELECT TO_CHAR(TO_NUMBER('2,25') * 2) FROM DUAL"), QStringLiteral("4,5"));
}

} // namespace
} // namespace hostdb::test
