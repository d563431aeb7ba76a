// Query over an embedded database: binds, text changes, events, navigation,
// field types, cached edits and failures.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The fixture keeps the raw SQLite handle beside the Database that uses it, so a test can prepare
// tables and look at the statements left open without going through Query. Each test gets a new
// in-memory database, so no rows or tables pass from one test to the next.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
        // SQLite stores plain numbers in qty and made, so the declared types are what let the
        // field test expect Float and DateTime. A date is a count of days with the time as its
        // fraction: 45000.5 is 15/03/2023 at noon.
        exec("create table t (id INTEGER, name VARCHAR2(20), qty NUMBER(12,3), made DATE, pic BLOB)");
        exec("insert into t values (1, 'one', 1.5, 45000.5, x'0102')");
        exec("insert into t values (2, 'two', 2, 45001, null)");
        exec("insert into t values (3, null, null, null, null)");
        database.attachHandle(handle);
    }
    void TearDown() override
    {
        // The order matters: sqlite3_close refuses with SQLITE_BUSY while a prepared statement is
        // left, and closing the Database frees them. The attached handle stays the fixture's to
        // close.
        database.close();
        sqlite3_close(handle);
    }
    // ASSERT returns from this helper only, so a failed statement marks the test as failed but
    // does not stop its body.
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Reads through a second Query, so it sees what the database holds and not the rows another
    // query has cached. The SQL must give at least one row with a number in its first column.
    int count(const char* sql)
    {
        db::Query q(&database);
        q.setText(sql);
        q.open();
        return int(q.field(0).asInteger());
    }

    sqlite3* handle = nullptr;
    db::Database database{"Test_DB"};
};

TEST_F(QueryTest, TextIsKeptAsLinesEndedByCrLf)
{
    db::Query q(&database);
    // Mixes a bare LF with a CRLF on purpose: both must come back as CRLF, and the last line gets
    // one as well.
    q.setText("select *\nfrom t\r\nwhere id = :id");
    EXPECT_EQ(q.lines().size(), 3);
    q.addLine("order by id");
    EXPECT_EQ(q.text(), "select *\r\nfrom t\r\nwhere id = :id\r\norder by id\r\n");
    q.setInteger("id", 2);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    // Lines count from zero, so this empties the "order by id" added above.
    q.setLine(3, "");
    EXPECT_FALSE(q.isOpen()) << "changing the text closes the query";
}

TEST_F(QueryTest, TextSplitsAtEveryKindOfLineEnd)
{
    // A final line end closes the last line and opens no new one: "a\n" is one line, "a\n\n" is
    // two. CRLF counts once, while "\r\r\n" is a lone CR and then a pair, so two empty lines. An
    // empty text still has one empty line, unlike a query after clearText, which has none.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"\r\r\n", {"", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
    };
    db::Query q(&database);
    for (const auto& c : cases) {
        q.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(q.lines(), c.lines) << c.text;
        // The joined form always gains a closing CRLF, so even the empty text reads back as
        // "\r\n".
        EXPECT_EQ(q.text(), c.lines.join("\r\n") + "\r\n") << c.text;
    }
}

TEST_F(QueryTest, LineEditsAndTextAgreeWhicheverCameLast)
{
    db::Query q(&database);
    q.setLines({"select id", "from t"});
    EXPECT_EQ(q.text(), "select id\r\nfrom t\r\n");
    // text() ends in CRLF, so the added clause starts a line of its own. The line edit after it
    // must work on this newer text and not on the list given to setLines.
    q.setText(q.text() + "where id = :id\r\n");
    q.setLine(0, "select name");
    EXPECT_EQ(q.lines(), (QStringList{"select name", "from t", "where id = :id"}));
    // Names are reported in upper case however the text spells them.
    EXPECT_EQ(q.paramNames(), QStringList{"ID"});
    q.clearText();
    EXPECT_TRUE(q.lines().isEmpty());
    EXPECT_EQ(q.text(), "");
}

TEST_F(QueryTest, ReturningToAnEarlierTextFindsItsParametersAgain)
{
    // The switch of a list between its texts, as before every open.
    db::Query q(&database);
    const QString both = "select count(*) from t where id >= :low and id <= :high";
    const QString low = "select count(*) from t where id >= :low";
    q.setText(both);
    q.setInteger("low", 2);
    q.setInteger("high", 2);
    // This text has no :high, so its value is dropped here, while LOW stands in both texts and
    // keeps its 2.
    q.setText(low);
    EXPECT_EQ(q.paramNames(), QStringList{"LOW"});
    q.setText(both);
    EXPECT_EQ(q.paramNames(), (QStringList{"LOW", "HIGH"}));
    EXPECT_EQ(q.param("low").toInteger(), 2);
    EXPECT_TRUE(q.param("high").isNull()) << "a name the text lost comes back without its old value";
    q.setInteger("high", 3);
    q.open();
    // With low 2 and high 3 the rows 2 and 3 match. Had high stayed null, the comparison would
    // match no row and the count would be 0.
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(QueryTest, BindsOfEachTypeRoundTrip)
{
    db::Query q(&database);
    // A bare parameter as a column has no declared type, so each value has to come back right from
    // the bound value and the accessor used to read it.
    q.setText("select :f, :i, :d, :dt, :s, :n, :e");
    q.setFloat("f", 2.25);
    q.setInteger("i", 7);
    q.setDate("d", QDate(2026, 12, 15));
    q.setDateTime("dt", QDateTime(QDate(2026, 12, 15), QTime(13, 30)));
    // Letters outside ASCII show whether the text keeps its encoding both ways.
    q.setString("s", QString::fromUtf8("açúcar"));
    q.setNull("n");
    q.setString("e", "");
    q.open();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 2.25);
    EXPECT_EQ(q.field(1).asInteger(), 7);
    EXPECT_EQ(q.field(2).asDateTime().date(), QDate(2026, 12, 15));
    EXPECT_EQ(q.field(3).asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(13, 30)));
    EXPECT_EQ(q.field(4).asString(), QString::fromUtf8("açúcar"));
    EXPECT_TRUE(q.field(5).isNull());
    EXPECT_TRUE(q.field(6).isNull()) << "an empty text binds as null";
}

TEST_F(QueryTest, UnsetParameterIsNullAndOneValueServesEveryOccurrence)
{
    db::Query q(&database);
    // :k and :K are one parameter, so the value 1 selects the rows 1 and 2. The unset name binds
    // as null, and a comparison with null is never true in SQL, so it adds no row.
    q.setText("select count(*) from t where id = :k or id = :K + 1 or name = :unset");
    q.setInteger("k", 1);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(QueryTest, ValuesSurviveATextChangeForNamesStillThere)
{
    db::Query q(&database);
    q.setText("select id from t where id = :a or id = :b");
    q.setInteger("a", 1);
    q.setInteger("b", 2);
    // The spelling changes from :a to :A, yet the value is kept, since names match without regard
    // to case. The lost :b takes its value with it.
    q.setText("select id from t where id = :A");
    EXPECT_EQ(q.param("a").toInteger(), 1);
    EXPECT_FALSE(q.hasParam("b"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryTest, BindingAnUnknownNameFails)
{
    db::Query q(&database);
    q.setText("select id from t where id = :a");
    // A misspelt name must fail at the bind. Otherwise the statement would run with a null in the
    // parameter that was meant.
    EXPECT_THROW(q.setInteger("nope", 1), db::DbError);
}

TEST_F(QueryTest, BeforeOpenMayChangeTextAndBinds)
{
    db::Query q(&database);
    q.setText("select id from t where id = :a");
    int calls = 0;
    // The handler's text and bind must both count for the open already under way: id >= 2 gives
    // the rows 2 and 3, where the first text could give one at most. The counter shows that
    // changing the text inside the handler does not call it again.
    q.beforeOpen = [&](db::Query& self) {
        ++calls;
        self.setText("select id from t where id >= :a order by id");
        self.setInteger("a", 2);
    };
    q.open();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(QueryTest, NavigationFollowsTheDesktopDatasetRules)
{
    db::Query q(&database);
    q.setText("select id from t order by id");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    std::vector<qint64> seen;
    // eof becomes true only when next() is called on the last row, so the loop sees all three
    // rows. It is false right after opening a result with rows, which is why no first() is needed.
    for (; !q.eof(); q.next())
        seen.push_back(q.field(0).asInteger());
    EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(q.field(0).asInteger(), 3) << "eof stays on the last row";
    // The cursor never left row 3 at eof, so one step back lands on row 2 and not on 3.
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    q.first();
    // A step back from the first row does not move; it only reports bof.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);
    q.last();
    // last() sets eof at once, without a further next(), so a loop on !eof started here would not
    // run at all.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 3);

    q.close();
    // SQLite takes 0 as false, so the result is empty. Both ends are then true together, and recNo
    // is 0 because real rows count from 1.
    q.setText("select id from t where 0");
    q.open();
    EXPECT_TRUE(q.eof() && q.bof());
    EXPECT_EQ(q.recNo(), 0);
}

TEST_F(QueryTest, UnidirectionalWalksForwardOnce)
{
    db::Query q(&database);
    q.setUniDirectional(true);
    q.setText("select id, name from t order by id");
    q.open();
    std::vector<qint64> seen;
    QStringList names;
    for (; !q.eof(); q.next()) {
        seen.push_back(q.field(0).asInteger());
        names << q.field(1).asString();
        // recNo counts the rows read so far, starting at 1, even though the earlier ones cannot be
        // reached again.
        EXPECT_EQ(q.recNo(), int(seen.size()));
    }
    EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3}));
    // The null name of row 3 reads as an empty string.
    EXPECT_EQ(names, (QStringList{"one", "two", ""}));
    // Going back is an error and not a silent stay on the current row, so a caller that needs
    // prior() or first() must leave this mode off.
    EXPECT_THROW(q.prior(), db::DbError);
    EXPECT_THROW(q.first(), db::DbError);
}

TEST_F(QueryTest, RowsStayRightWhenStorageIsReusedAcrossOpens)
{
    // Re-opened with the same width, another width, and a large value that
    // needs a block of its own, read forward only.
    exec("create table big (id INTEGER, body TEXT, more TEXT)");
    // In SQLite's printf the precision of %c repeats the character, so this builds 700000 letters
    // x without a long literal.
    exec("insert into big values (1, printf('%.*c', 700000, 'x'), null)");
    exec("insert into big values (2, printf('%.*c', 500000, 'y'), printf('%.*c', 500000, 'z'))");
    exec("insert into big values (3, 'small', 'row')");
    db::Query q(&database);
    // Round 0 reads with free navigation and round 1 forward only, over the same texts, so both
    // ways of holding rows meet the narrow, wide and large results.
    for (int round = 0; round < 2; ++round) {
        q.setUniDirectional(round == 1);
        q.setText("select id, name from t order by id");
        q.open();
        EXPECT_EQ(q.field(1).asString(), "one");
        q.close();
        q.setText("select body, more from big order by id");
        q.open();
        QStringList got;
        for (; !q.eof(); q.next()) {
            const QString body = q.field(0).asString(), more = q.field(1).asString();
            // Length and last letter are enough to show a cut or overwritten value: 'small' and
            // 'row' become "5l 3w". A null has length 0 and no last letter, hence "700000x 0".
            got << QStringLiteral("%1%2 %3%4").arg(body.size()).arg(body.right(1)).arg(more.size()).arg(more.right(1));
        }
        EXPECT_EQ(got, (QStringList{"700000x 0", "500000y 500000z", "5l 3w"})) << round;
        // A narrow row read right after the large ones would show bytes left over from them.
        q.setText("select name from t where id = 2");
        q.open();
        EXPECT_EQ(q.field(0).asString(), "two");
    }
}

TEST_F(QueryTest, FieldsCarryTypesAndDisplayTexts)
{
    // The locale is shared state that outlives this test, so it is set back to C at the end. Later
    // tests would otherwise format numbers with a comma.
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    db::Query q(&database);
    // "twice" is an expression with no declared type, so its Integer type can only come from the
    // value itself.
    q.setText("select id, name, qty, made, pic, id * 2 as twice from t order by id");
    q.open();
    const std::vector<db::FieldType> types{db::FieldType::Integer, db::FieldType::Text, db::FieldType::Float,
                                           db::FieldType::DateTime, db::FieldType::Blob, db::FieldType::Integer};
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_EQ(q.field(i).type(), types[i]) << q.field(i).name().toStdString();
    EXPECT_EQ(q.fieldByName("QTY").displayText(), "1,5");
    // A value with a time shows it down to the seconds, while the whole day 45001 in the next row
    // shows the date alone.
    EXPECT_EQ(q.fieldByName("made").displayText(), "15/03/2023 12:00:00");
    EXPECT_EQ(q.fieldByName("pic").asBytes(), QByteArray("\x01\x02", 2));
    EXPECT_THROW(q.fieldByName("missing"), db::DbError);
    q.next();
    EXPECT_EQ(q.fieldByName("made").displayText(), "16/03/2023");
    q.next();
    EXPECT_TRUE(q.fieldByName("qty").isNull());
    // A null shows as an empty text, not as a zero.
    EXPECT_EQ(q.fieldByName("qty").displayText(), "");
    db::FormatSettings::current().locale = QLocale::c();
}

TEST_F(QueryTest, CachedEditsNeverReachTheDatabase)
{
    db::Query q(&database);
    q.setText("select id, name from t order by id");
    q.open();
    q.edit();
    q.fieldByName("name").setValue(db::Value::fromText("ticked"));
    EXPECT_EQ(q.fieldByName("name").asString(), "ticked") << "pending value is visible while editing";
    q.post();
    // Leaves the row and returns, so the value read next comes from the cached row and not from
    // the edit buffer.
    q.next();
    q.first();
    EXPECT_EQ(q.fieldByName("name").asString(), "ticked");
    // Asked through another query, so a cached value cannot answer for the table.
    EXPECT_EQ(count("select count(*) from t where name = 'ticked'"), 0);

    q.edit();
    q.fieldByName("name").setValue(db::Value::fromText("dropped"));
    // Cancel goes back to the last posted value, "ticked", and not to the 'one' that the table
    // still holds.
    q.cancel();
    EXPECT_EQ(q.fieldByName("name").asString(), "ticked");
    q.close();
    EXPECT_THROW(q.edit(), db::DbError);
}

TEST_F(QueryTest, ExecRunsStatementsWithoutRows)
{
    db::Query q(&database);
    q.setText("insert into t (id, name) values (:id, :name)");
    q.setInteger("id", 9);
    q.setString("name", "nine");
    q.exec();
    // Only the id changes; the name stays bound from the first run. The fixture's ids end at 3, so
    // the count of ids from 9 up is exactly these two rows.
    q.setInteger("id", 10);
    q.exec(); // the same prepared statement again
    EXPECT_EQ(count("select count(*) from t where id >= 9"), 2);
}

TEST_F(QueryTest, ErrorsCarryCodeMessageAndStatement)
{
    // The fixture's table has no key, so a duplicate needs a table with one.
    exec("create table u (k INTEGER PRIMARY KEY)");
    db::Query q(&database);
    q.setText("insert into u values (1)");
    q.exec();
    try {
        q.exec();
        FAIL() << "duplicate key accepted";
    } catch (const db::DbError& e) {
        // This is SQLite's extended code, which tells a primary key from other constraints; the
        // plain SQLITE_CONSTRAINT would not match.
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_TRUE(e.message().contains("UNIQUE")) << e.message().toStdString();
        // The error carries the text in the query's own form, with the closing CRLF.
        EXPECT_EQ(e.statement(), "insert into u values (1)\r\n");
    }
    q.setText("select * from no_such_table");
    EXPECT_THROW(q.open(), db::DbError);
    EXPECT_FALSE(q.isOpen());
    // The query stays usable after a failure.
    q.setText("select count(*) from u");
    q.open();
    // The count is 1: the first insert stayed and the refused one left nothing.
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

// A text holding a password leaves no copy in the query once run, whether
// it ran or failed, and a copy its caller kept is left as it was.
TEST_F(QueryTest, SecretTextIsGoneAfterExecAndCallersCopiesStay)
{
    // The first text runs, since the unset :p is null; the second fails on an unknown function.
    // Both outcomes must clear the text, so code that clears only after success would fail the
    // second case.
    const struct {
        const char* name;
        const char* text;
        bool fails;
    } cases[] = {
        {"ran", "select 'pw-Secret-1' where :p is null", false},
        {"failed", "select no_such_function('pw-Secret-1')", true},
    };
    for (const auto& c : cases) {
        db::Query q(&database);
        q.setSecretText(true);
        q.setText(c.text);
        // QStringList and QString share their data between copies, so this list may point at the
        // same characters as the query. Wiping them in place without detaching would blank the
        // caller's copy too.
        const QStringList kept = q.lines();
        if (c.fails)
            EXPECT_THROW(q.exec(), db::DbError) << c.name;
        else
            EXPECT_NO_THROW(q.exec()) << c.name;
        EXPECT_FALSE(q.text().contains("pw-Secret")) << c.name;
        // The parameter found in the text goes away together with it.
        EXPECT_TRUE(q.paramNames().isEmpty()) << c.name;
        EXPECT_EQ(kept, QStringList{QString::fromLatin1(c.text)}) << c.name;
        // The query takes a new text as any other.
        q.setText("select count(*) from t");
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 3) << c.name;
    }
}

TEST_F(QueryTest, StatementIsPreparedOnceWhileTheTextStands)
{
    db::Query q(&database);
    q.setText("select count(*) from t where id > :a");
    // The ids above 0, 1 and 2 number 3, 2 and 1, so a value left bound from the round before
    // would give a wrong count.
    for (int a = 0; a < 3; ++a) {
        q.setInteger("a", a);
        q.close();
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 3 - a);
    }
    // A prepared statement stays in SQLite's list until the query lets go.
    EXPECT_NE(sqlite3_next_stmt(handle, nullptr), nullptr);
    // Leaves the query with one text opened, then cleared, then another never opened, and the
    // query itself still alive. Closing the database must free its statements in that state too.
    q.setText("select 1");
    q.open();
    q.clearText();
    q.setText("select 2");
    database.close();
    EXPECT_EQ(sqlite3_next_stmt(handle, nullptr), nullptr) << "closing the database frees every statement";
}

TEST_F(QueryTest, AQuerySwitchingAmongAFewTextsKeepsTheStatementOfEach)
{
    // A label list re-opened per summary row switches its text among a few
    // forms; each keeps its statement and is bound again, never prepared again.
    db::Query q(&database);
    // The two texts take turns, as a cache of one statement would have to prepare again at each
    // switch. The ids 1 to 2 give 2 rows, and ids from 3 up give 1.
    const QString both = "select count(*) from t where id >= :low and id <= :high";
    const QString low = "select count(*) from t where id >= :low";
    for (int round = 0; round < 3; ++round) {
        q.setText(both);
        q.setInteger("low", 1);
        q.setInteger("high", 2);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 2);
        q.setText(low);
        q.setInteger("low", 3);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 1);
    }
    auto statements = [this] {
        std::vector<int> runs;
        // A null second argument starts SQLite's own list of open statements, so this counts what
        // really exists and not what the query believes it holds.
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            runs.push_back(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0));
        return runs;
    };
    // Two statements with three runs each, one per round. Preparing again would show as more
    // statements or as lower counters.
    EXPECT_EQ(statements(), (std::vector<int>{3, 3}));

    // Only the few latest are kept: a query walking many texts does not hoard them.
    for (int n = 0; n < 20; ++n) {
        // Each number makes a different text, so nothing here can reuse an earlier statement.
        q.setText(QStringLiteral("select %1 from t where id = :id").arg(n));
        q.setInteger("id", 1);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), n);
    }
    EXPECT_LE(statements().size(), 5u);
    q.clearText();
    q.setText("select 1");
    q.close();
    database.close();
    EXPECT_TRUE(statements().empty());
}

TEST_F(QueryTest, FailingPreparesLeaveNoStatementBehind)
{
    // SQLite compiles only the first statement of "select 1; select 2" and hands back the rest, so
    // a valid statement exists when the text is refused and must be freed. For the empty text it
    // reports success with no statement at all, and open() must still fail.
    for (const char* bad : {"select * from missing", "selec 1", "select 1; select 2", ""}) {
        db::Query q(&database);
        q.setText(bad);
        EXPECT_THROW(q.open(), db::DbError) << bad;
    }
    // Checked while the database is still open, so closing it cannot have done the freeing.
    EXPECT_EQ(sqlite3_next_stmt(handle, nullptr), nullptr);
}

} // namespace
