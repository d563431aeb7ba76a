// The PostgreSQL backend under Database and Query, against a real server.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"
#include "platform/db/StatementWait.h"
#include "platform/db/Query.h"
#include "tests/platform/db/SaoPauloZone.h"
#include "tests/support/PgServer.h"

#include <QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Drives the PostgreSQL backend through Database and Query on a scratch database made anew for
// each test. SetUp() creates it and opens db_ on its connection text; the helpers run single
// statements through db_, while adminConnection() gives a separate libpq connection that observes
// or disturbs the first from outside. The tests go through value and type mapping, prepared
// statements, interleaved results, translated errors, lost connections and cancelling. scratch_ is
// declared before db_, so db_ is destroyed first and the scratch database outlives it.
class PgBackend : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = std::make_unique<PgScratchDatabase>(QStringLiteral("a_db_"));
        if (!scratch_->isValid())
            return; // skipped or failed already
        db_.setParams({QStringLiteral("SERVER NAME=") + scratch_->conninfo()});
        db_.open();
    }

    // Runs a statement without rows.
    void exec(const QString& text)
    {
        // The query lives for this call only, so no statement of it stays prepared. Errors pass
        // through as DbError, which the error and cancel tests rely on.
        db::Query q(&db_);
        q.setText(text);
        q.exec();
    }

    // The one value of a one-row query, with its field type.
    db::Value scalar(const QString& text, db::FieldType* type = nullptr)
    {
        db::Query q(&db_);
        q.setText(text);
        q.open();
        // A result without rows marks the test as failed but does not stop it, because the fatal
        // ASSERT form cannot be used in a function that returns a value.
        EXPECT_FALSE(q.eof()) << text.toStdString();
        if (type)
            *type = q.field(0).type();
        return q.field(0).value();
    }

    // A connection of the superuser to the same database, beside ours.
    PGconn* adminConnection()
    {
        // The caller owns the connection and ends it with PQfinish.
        PGconn* c = PQconnectdb(scratch_->conninfo().toUtf8().constData());
        EXPECT_EQ(PQstatus(c), CONNECTION_OK);
        return c;
    }
    static QString adminScalar(PGconn* c, const QString& sql)
    {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        // A failed statement, an empty result and a null all come back as an empty text. The text
        // is copied here because PQclear frees the memory it is read from.
        const QString out = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return out;
    }

    std::unique_ptr<PgScratchDatabase> scratch_;
    db::Database db_{QStringLiteral("PG_TEST_DB")};
};

// What a column of each contract type gives back for a bound value.
TEST_F(PgBackend, ValuesKeepTheirKindsThroughTypedColumns)
{
    const QDateTime leapNoon(QDate(2024, 2, 29), QTime(13, 45, 30));
    struct Case {
        const char* column;
        db::Value bound;
        db::Value read;
        db::FieldType type;
    };
    // The expected value differs from the bound one where the column changes it: char(3) pads "ab"
    // to "ab ", an empty text reads back as null, and 9007199254740993 (2^53 + 1) comes back as
    // the nearest double. The byte array is given its length of 4 because it starts with a zero
    // byte, which would end a C string.
    const Case cases[] = {
        {"numeric(12,3)", db::Value::fromFloat(1.25), db::Value::fromFloat(1.25), db::FieldType::Float},
        // A whole value of a NUMBER column is an integer, as SQLite stores it.
        {"numeric(12,3)", db::Value::fromFloat(3.0), db::Value::fromFloat(3.0), db::FieldType::Float},
        {"numeric", db::Value::fromFloat(0.1), db::Value::fromFloat(0.1), db::FieldType::Float},
        {"numeric", db::Value::fromInteger(9007199254740993), db::Value::fromFloat(9007199254740993.0), db::FieldType::Float},
        // A text takes the type its place needs, as the host converts it.
        {"numeric(10,0)", db::Value::fromText(QStringLiteral("42")), db::Value::fromFloat(42), db::FieldType::Float},
        {"timestamp(0)", db::Value::fromText(QStringLiteral("2024-02-29 13:45:30")), db::Value::fromDateTime(leapNoon), db::FieldType::DateTime},
        {"int8", db::Value::fromInteger(-7), db::Value::fromInteger(-7), db::FieldType::Integer},
        {"float8", db::Value::fromFloat(1e-300), db::Value::fromFloat(1e-300), db::FieldType::Float},
        {"varchar(20)", db::Value::fromText(QStringLiteral("ação ü")), db::Value::fromText(QStringLiteral("ação ü")), db::FieldType::Text},
        {"char(3)", db::Value::fromText(QStringLiteral("ab")), db::Value::fromText(QStringLiteral("ab ")), db::FieldType::Text},
        {"varchar(20)", db::Value::fromText(QString()), db::Value(), db::FieldType::Text},
        {"timestamp(0) without time zone", db::Value::fromDateTime(leapNoon), db::Value::fromDateTime(leapNoon), db::FieldType::DateTime},
        {"timestamp(0) without time zone", db::Value::fromDate(QDate(1899, 12, 30)), db::Value::fromDateTime(0.0), db::FieldType::DateTime},
        {"timestamp(0) without time zone", db::Value::fromDate(QDate(1850, 6, 1)), db::Value::fromDate(QDate(1850, 6, 1)), db::FieldType::DateTime},
        {"bytea", db::Value::fromBytes(QByteArray("\0\xff\\x", 4)), db::Value::fromBytes(QByteArray("\0\xff\\x", 4)), db::FieldType::Blob},
        {"numeric", db::Value(), db::Value(), db::FieldType::Float},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The same table name serves every column type, so the table of the previous case has to
        // go first.
        exec(QStringLiteral("DROP TABLE IF EXISTS kinds"));
        exec(QStringLiteral("CREATE TABLE kinds (v %1)").arg(QLatin1String(c.column)));
        db::Query insert(&db_);
        insert.setText(QStringLiteral("INSERT INTO kinds (v) VALUES (:V)"));
        insert.setParam(QStringLiteral("V"), c.bound);
        insert.exec();
        // Starts as Unknown, which no case expects, so the check passes only if scalar() really
        // stored a type.
        db::FieldType type = db::FieldType::Unknown;
        const db::Value read = scalar(QStringLiteral("SELECT v FROM kinds"), &type);
        EXPECT_EQ(type, c.type);
        // A value bound as a Date also reads back as a DateTime, so the kind is checked apart from
        // the number. Day numbers are doubles and are compared within 1e-9 of a day, which is
        // under a tenth of a millisecond.
        if (c.read.kind() == db::Value::Kind::DateTime || c.read.kind() == db::Value::Kind::Date) {
            EXPECT_EQ(read.kind(), db::Value::Kind::DateTime);
            EXPECT_NEAR(read.toFloat(), c.read.toFloat(), 1e-9);
        } else {
            EXPECT_EQ(read, c.read) << read.toText().toStdString();
        }
    }
}

// Computed values of types no column above has, and storage kinds where the
// field type does not decide them.
TEST_F(PgBackend, ServerTypesMapToFieldTypes)
{
    struct Case {
        const char* expression;
        db::FieldType type;
        db::Value read;
    };
    // Each text is put after "SELECT ", so the count(*) case can bring its own FROM clause. 36526
    // is the number of days from 30/12/1899 to 01/01/2000, and 0.25 + 0.5 / 86400 is six hours and
    // half a second. A boolean is expected as the integer 1.
    const Case cases[] = {
        {"CAST(12.000 AS numeric(12,3)) + 0", db::FieldType::Float, db::Value::fromFloat(12)},
        {"CAST(123456789012345678901234 AS numeric)", db::FieldType::Float, db::Value::fromFloat(123456789012345678901234.0)},
        {"CAST(-5 AS int2)", db::FieldType::Integer, db::Value::fromInteger(-5)},
        {"1 = 1", db::FieldType::Integer, db::Value::fromInteger(1)},
        {"count(*) FROM (VALUES (1), (2)) v", db::FieldType::Integer, db::Value::fromInteger(2)},
        {"DATE '2000-01-01'", db::FieldType::DateTime, db::Value::fromDateTime(36526.0)},
        {"TIMESTAMP '1899-12-30 06:00:00.5'", db::FieldType::DateTime, db::Value::fromDateTime(0.25 + 0.5 / 86400)},
        {"CAST('' AS varchar(5))", db::FieldType::Text, db::Value()},
        {"CAST(NULL AS timestamp)", db::FieldType::DateTime, db::Value()},
        {"CAST('1 day' AS interval)", db::FieldType::Unknown, db::Value::fromText(QStringLiteral("1 day"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        db::FieldType type = db::FieldType::Unknown;
        const db::Value read = scalar(QStringLiteral("SELECT %1").arg(QLatin1String(c.expression)), &type);
        // Unknown in a case means that the field type is left unchecked, as for the interval, of
        // which only the text is compared.
        if (c.type != db::FieldType::Unknown) {
            EXPECT_EQ(type, c.type);
        }
        if (read.kind() == db::Value::Kind::DateTime)
            EXPECT_NEAR(read.toFloat(), c.read.toFloat(), 1e-9);
        else
            EXPECT_EQ(read, c.read) << read.toText().toStdString();
    }
}

// A parameter's server type follows the bound value's kind: the statement
// is prepared again when the kind changes, not for a null, and goes from
// the server with its query.
TEST_F(PgBackend, StatementsArePreparedByParameterKinds)
{
    PGconn* admin = adminConnection();
    {
        db::Query q(&db_);
        // pg_typeof tells which type the server gave the parameter. pg_prepared_statements lists
        // the statements of the current session only, so the count covers this connection and
        // includes the running query itself.
        q.setText(QStringLiteral("SELECT CAST(pg_typeof(:V) AS text), "
                                 "(SELECT count(*) FROM pg_prepared_statements)"));
        // The null comes after a numeric value and must leave the type at numeric; falling back to
        // another type would show up in the first column.
        const std::pair<db::Value, const char*> steps[] = {
            {db::Value::fromInteger(1), "bigint"},
            {db::Value::fromFloat(1.5), "numeric"},
            {db::Value(), "numeric"},
            {db::Value::fromDateTime(1.0), "timestamp without time zone"},
        };
        for (const auto& [value, type] : steps) {
            q.close();
            q.setParam(QStringLiteral("V"), value);
            q.open();
            EXPECT_EQ(q.field(0).asString(), QLatin1String(type));
            // Still 1 after a change of kind: the statement prepared for the old kind has been
            // dropped, not left beside the new one.
            EXPECT_EQ(q.field(1).asInteger(), 1) << "one prepared statement at a time";
        }
    }

    // A parameter that nothing types, as in a filter left empty, is a text.
    db::Query filter(&db_);
    // P stands twice in the text and is bound once. A null makes the first condition true for both
    // rows, giving 2; "a" matches one row and "c" none.
    filter.setText(QStringLiteral("SELECT count(*) FROM (VALUES ('a'), ('b')) v (n) WHERE (:P IS NULL OR n = :P)"));
    const std::pair<db::Value, int> filters[] = {
        {db::Value(), 2}, {db::Value::fromText(QStringLiteral("a")), 1}, {db::Value::fromText(QStringLiteral("c")), 0}};
    for (const auto& [value, rows] : filters) {
        filter.close();
        filter.setParam(QStringLiteral("P"), value);
        filter.open();
        EXPECT_EQ(filter.field(0).asInteger(), rows);
    }
    db::Query count(&db_);
    count.setText(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"));
    count.open();
    // These two are filter, which is still open, and count itself. The statement of q went when
    // its scope ended.
    EXPECT_EQ(count.field(0).asInteger(), 2) << "only the open queries' statements are left";
    PQfinish(admin);
}

// A DATE goes to the server as the day and time it holds, also where the
// machine's zone skips that time (a local QDateTime there prints nothing).
TEST_F(PgBackend, ADateTheLocalZoneSkipsIsSentAsItIs)
{
    const SaoPauloZone zone;
    db::Query q(&db_);
    // The cast makes the server print the value, so the check sees what arrived there and not what
    // the client would make of it on the way back.
    q.setText(QStringLiteral("SELECT CAST(:D AS text)"));
    const double skipped = db::dayNumberFromDate(QDate(2018, 11, 4));
    // The zone skips 00:00 to 01:00 on 04/11/2018. The cases are the skipped midnight, half an
    // hour later (0.5 / 24 of a day), which is skipped too, and the ordinary midnight of the day
    // before.
    const std::pair<double, const char*> cases[] = {
        {skipped, "2018-11-04 00:00:00"}, {skipped + 0.5 / 24, "2018-11-04 00:30:00"}, {skipped - 1, "2018-11-03 00:00:00"}};
    for (const auto& [day, text] : cases) {
        q.close();
        q.setParam(QStringLiteral("D"), db::Value::fromDateTime(day));
        q.open();
        EXPECT_EQ(q.field(0).asString(), QLatin1String(text));
    }
}

// A report reads a detail query for each master row while the master is
// still being read: both go on, on one connection.
TEST_F(PgBackend, DetailQueriesRunWhileTheMasterStreams)
{
    db::Query master(&db_);
    master.setUniDirectional(true);
    master.setText(QStringLiteral("SELECT m FROM generate_series(1, 200) m ORDER BY m"));
    db::Query detail(&db_);
    detail.setText(QStringLiteral("SELECT sum(d) FROM generate_series(1, :M) d"));
    master.open();
    qint64 masters = 0, total = 0, expected = 0;
    for (; !master.eof(); master.next()) {
        const qint64 m = master.field(0).asInteger();
        EXPECT_EQ(m, masters + 1);
        ++masters;
        // The detail adds up 1 to m, which is m * (m + 1) / 2: for m = 3 that is 6. A detail given
        // a wrong parameter or another query's row would break the total.
        expected += m * (m + 1) / 2;
        // Closed and opened again for each of the 200 master rows. A libpq connection carries one
        // command at a time, so the master's pending rows have to be taken in and kept before the
        // detail can start.
        detail.close();
        detail.setInteger(QStringLiteral("M"), m);
        detail.open();
        total += detail.field(0).asInteger();
    }
    EXPECT_EQ(masters, 200);
    EXPECT_EQ(total, expected);

    // Two streams interleaved, each drained in turn by the other.
    db::Query a(&db_), b(&db_);
    a.setText(QStringLiteral("SELECT x FROM generate_series(1, 5) x ORDER BY x"));
    b.setText(QStringLiteral("SELECT x FROM generate_series(10, 14) x ORDER BY x"));
    a.open();
    // Opened while a still has unread rows, so both results are pending on the one connection. The
    // joined text shows that neither loses, repeats or swaps a row.
    b.open();
    QStringList seen;
    for (; !a.eof() && !b.eof(); a.next(), b.next())
        seen << a.field(0).asString() + u'/' + b.field(0).asString();
    EXPECT_EQ(seen.join(u' '), QStringLiteral("1/10 2/11 3/12 4/13 5/14"));
}

// A row comes as soon as the server sends it, not when the whole result is
// there: the last row here takes 30 s to make. (The server holds back what
// does not fill its send buffer, hence many wide rows ahead of it.)
TEST_F(PgBackend, RowsArriveOneAtATime)
{
    db::Query q(&db_);
    q.setUniDirectional(true);
    // About 2 MB of rows come before the slow one. pg_sleep returns void, whose text is empty, so
    // the cast only serves to put the wait into row 200.
    q.setText(QStringLiteral("SELECT m, repeat('x', 10000) || CAST(pg_sleep(CASE WHEN m = 200 THEN 30 ELSE 0 END) AS text) "
                             "FROM generate_series(1, 200) m"));
    const auto start = std::chrono::steady_clock::now();
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // The limit lies well below the 30 s of the last row, so a backend that collected the whole
    // result first could not meet it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The server is still making the last row at this point, so the cancel has a running statement
    // to stop. Rows that were sent before may still be read before the error comes, hence the
    // loop.
    db_.cancelRunningStatement();
    try {
        while (!q.eof())
            q.next();
        ADD_FAILURE() << "the last row came";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01013: user requested cancel of current operation"));
    }
}

// The master's own error, read off the wire while a detail ran, comes when
// the master reaches it, and not to the detail.
TEST_F(PgBackend, AMasterErrorWaitsForTheMaster)
{
    db::Query master(&db_);
    // The divisor becomes zero at m = 50, so 49 good rows come before the error.
    master.setText(QStringLiteral("SELECT 10 / (50 - m) FROM generate_series(1, 100) m"));
    db::Query detail(&db_);
    detail.setText(QStringLiteral("SELECT :M + 1"));
    master.open();
    int rows = 0;
    try {
        for (; !master.eof(); master.next()) {
            ++rows;
            detail.close();
            detail.setInteger(QStringLiteral("M"), rows);
            detail.open();
            EXPECT_EQ(detail.field(0).asInteger(), rows + 1);
        }
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"ORA-01476: ")) << e.message().toStdString();
    }
    // An error thrown by a detail would land in the same catch with the same message, but earlier:
    // at the first detail rows would be 1. The count is what tells the two apart.
    EXPECT_EQ(rows, 49);
}

// A borrowed connection stays the host's: closing the database, even in the
// middle of a result, leaves it open and ready for the next command.
TEST_F(PgBackend, ABorrowedConnectionIsLeftUsable)
{
    PGconn* host = adminConnection();
    {
        // The inner scope destroys the query and the database object before the connection is
        // checked, so their destructors are tested along with close().
        db::Database borrowed(QStringLiteral("PG_BORROWED"));
        borrowed.attachPostgres(host);
        EXPECT_EQ(borrowed.postgresHandle(), host);
        // handle() belongs to the SQLite side and stays null on a PostgreSQL connection.
        EXPECT_EQ(borrowed.handle(), nullptr);
        db::Query q(&borrowed);
        q.setText(QStringLiteral("SELECT m FROM generate_series(1, 1000) m"));
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 1);
        // One of 1000 rows has been read, so the database is closed with a result still pending.
        borrowed.close();
    }
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    EXPECT_EQ(adminScalar(host, QStringLiteral("SELECT 'still here'")), QStringLiteral("still here"));
    // The count is for the host's own session: the statement prepared for the borrowed query must
    // not stay behind in it.
    EXPECT_EQ(adminScalar(host, QStringLiteral("SELECT count(*) FROM pg_prepared_statements")), QStringLiteral("0"));
    PQfinish(host);
}

// Server errors carry the host database's prefix chosen by SQLSTATE, and
// leave the data as it was.
TEST_F(PgBackend, ServerErrorsBecomeHostErrors)
{
    // The narrow columns provoke the size errors below: 1234 does not fit numeric(3,0) and "abcd"
    // does not fit varchar(3). The first row makes a second id 1 a duplicate.
    exec(QStringLiteral("CREATE TABLE t (id numeric(3,0) PRIMARY KEY, name varchar(3), at timestamp(0))"));
    exec(QStringLiteral("INSERT INTO t VALUES (1, 'a', NULL)"));
    // Roles belong to the whole cluster: this one is named after the database.
    const QString nobody = scratch_->name() + QStringLiteral("_nobody");
    exec(QStringLiteral("CREATE ROLE %1").arg(nobody));
    // The message already carries its own ORA number, which must come through as the code and must
    // not get another prefix. The quotes are doubled because the body is itself a string literal.
    exec(QStringLiteral("CREATE FUNCTION raise_own() RETURNS void LANGUAGE plpgsql AS "
                        "'BEGIN RAISE EXCEPTION ''ORA-20001: saldo insuficiente''; END'"));
    struct Case {
        const char* statement;
        // The number in the message's ORA prefix. An empty statement has no prefix and gives 0.
        int code;
        const char* prefix;
    };
    // Cases that look alike differ by SQLSTATE: "not a date" is no date at all, while "2024-13-45"
    // has the form of one with fields out of range. Two statements in one text count as a syntax
    // error, since a prepared statement holds a single command.
    const Case cases[] = {
        {"INSERT INTO t VALUES (1, 'b', NULL)", 1, "ORA-00001: duplicate key"},
        {"INSERT INTO t VALUES (1234, 'b', NULL)", 1438, "ORA-01438: "},
        {"INSERT INTO t VALUES (2, 'abcd', NULL)", 12899, "ORA-12899: "},
        {"INSERT INTO t VALUES (CAST('x2' AS numeric), 'b', NULL)", 1722, "ORA-01722: "},
        {"INSERT INTO t VALUES (3, 'b', CAST('not a date' AS timestamp))", 1858, "ORA-01858: "},
        {"INSERT INTO t VALUES (3, 'b', CAST('2024-13-45' AS timestamp))", 1843, "ORA-01843: "},
        {"INSERT INTO t VALUES (1 / 0, 'b', NULL)", 1476, "ORA-01476: "},
        {"SELECT * FROM missing_table", 942, "ORA-00942: "},
        {"SELECT missing_column FROM t", 904, "ORA-00904: "},
        {"SELECT raise_own()", 20001, "ORA-20001: saldo insuficiente"},
        {"this is not a statement", 900, "ORA-00900: "},
        {"SELECT 1; SELECT 2", 900, "ORA-00900: "},
        {"", 0, "The statement text is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            exec(QString::fromUtf8(c.statement));
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.prefix))) << e.message().toStdString();
        }
    }
    // Changes the rights of db_'s own session. The new role has been granted nothing on t, so the
    // delete is refused.
    exec(QStringLiteral("SET ROLE %1").arg(nobody));
    try {
        exec(QStringLiteral("DELETE FROM t"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"ORA-01031: ")) << e.message().toStdString();
    }
    // Has to come before the drop, because PostgreSQL does not let a session drop the role it is
    // running as.
    exec(QStringLiteral("RESET ROLE"));
    exec(QStringLiteral("DROP ROLE %1").arg(nobody));
    // One group with one row named "a": the first insert is all that is left, and the connection
    // still takes statements after every error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) || name FROM t GROUP BY name")).toText(), QStringLiteral("1a"));
}

TEST_F(PgBackend, ConnectionsThatCannotWorkFailClearly)
{
    db::Database other(QStringLiteral("PG_OTHER"));
    other.setParams({QStringLiteral("SERVER NAME=host=/nonexistent/socket dbname=x")});
    try {
        other.open();
        ADD_FAILURE() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"ORA-12541: Cannot connect")) << e.message().toStdString();
    }
    // The connection text is the one that worked in SetUp(), so the added password is the only
    // reason left for the failure.
    other.setParams({QStringLiteral("SERVER NAME=") + scratch_->conninfo() + QStringLiteral(" password=secret")});
    EXPECT_THROW(other.open(), db::DbError) << "a password never comes in the connection string";
    EXPECT_FALSE(other.isConnected());

    // The server ends our session: the next statement says so, and the
    // database can be opened again.
    PGconn* admin = adminConnection();
    // Read before the session is ended, since afterwards db_ can no longer ask for it.
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toText();
    adminScalar(admin, QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    try {
        // Nothing tells the client at once that its session has ended; it finds out when it next
        // uses the connection.
        scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "the lost connection went unnoticed";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"ORA-03113: ")) << e.message().toStdString();
    }
    // The dead connection is given up first, then the same parameters serve to open a new one.
    db_.close();
    db_.open();
    EXPECT_EQ(scalar(QStringLiteral("SELECT 2")).toInteger(), 2);
    PQfinish(admin);
}

TEST_F(PgBackend, CancelStopsTheRunningStatementOnTheServer)
{
    PGconn* admin = adminConnection();
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toText();
    // Asks for the sleeping statement by process and text, so neither an idle session nor the
    // earlier pid query can pass for it.
    const QString running = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 "
                                           "AND state = 'active' AND query LIKE '%pg_sleep%'").arg(pid);
    // Runs on db_'s connection in another thread. Until it ends, this thread touches db_ only to
    // cancel and asks its questions through admin, because two threads must not use one libpq
    // connection at the same time.
    auto sleeper = std::async(std::launch::async, [this]() -> QString {
        try {
            exec(QStringLiteral("SELECT pg_sleep(60)"));
            return QStringLiteral("finished");
        } catch (const db::DbError& e) {
            return e.message();
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the server reports the statement as active, since a cancel sent before that
    // would find nothing to stop. The deadline keeps a statement that never starts from hanging
    // the test.
    while (adminScalar(admin, running) != u"1" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(adminScalar(admin, running), QStringLiteral("1")) << "the statement never started";
    const auto cancelledAt = std::chrono::steady_clock::now();
    db_.cancelRunningStatement();
    // If this fails, leaving the test still waits for the thread, because the destructor of a
    // future from std::async blocks until its task is done.
    ASSERT_EQ(sleeper.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::seconds(10));
    EXPECT_EQ(sleeper.get(), QStringLiteral("ORA-01013: user requested cancel of current operation"));
    // Checks the server as well: the client could report a cancel while the statement went on
    // there.
    EXPECT_EQ(adminScalar(admin, running), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 3")).toInteger(), 3) << "the connection goes on";
    PQfinish(admin);
}

// A window stays responsive while the server works: the thread's wait hook
// runs meanwhile, and cancelling from it (Esc) stops the statement on the server.
TEST_F(PgBackend, WaitHookRunsWhileTheServerWorksAndCanCancel)
{
    PGconn* admin = adminConnection();
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toText();
    int calls = 0;
    QString seenRunning;
    // Keeps this value if the sleep runs to its end, so a cancel that had no effect fails the
    // comparison below.
    QString outcome = QStringLiteral("finished");
    {
        // Called in the middle of exec() below, on the same thread. The query inside has to go
        // through admin, as db_'s connection is busy with the sleep.
        const db::StatementWaitHook hook([&] {
            // The first two calls do nothing, so reaching the third shows that the hook is called
            // repeatedly during one wait.
            if (++calls == 3) {
                seenRunning = adminScalar(admin, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 "
                                                                "AND state = 'active'").arg(pid));
                db_.cancelRunningStatement();
            }
        });
        try {
            exec(QStringLiteral("SELECT pg_sleep(60)"));
        } catch (const db::DbError& e) {
            outcome = e.message();
        }
    }
    EXPECT_EQ(seenRunning, QStringLiteral("1"));
    EXPECT_EQ(outcome, QStringLiteral("ORA-01013: user requested cancel of current operation"));
    EXPECT_GE(calls, 3);
    EXPECT_EQ(adminScalar(admin, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND state = 'active'")
                                     .arg(pid)),
              QStringLiteral("0"));
    // The hook's scope has ended, so the next statement must leave this number as it is.
    const int callsAfter = calls;
    EXPECT_EQ(scalar(QStringLiteral("SELECT 3")).toInteger(), 3);
    EXPECT_EQ(calls, callsAfter) << "the hook belongs to the scope that set it";
    PQfinish(admin);
}

} // namespace
