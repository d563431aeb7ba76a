// The database object: names, parameter list, borrowed and own connections.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Exercises the named database object against real SQLite files and in-memory handles: parameter
// lookup, finding a database by name, own and borrowed connections, the after-connect event, WAL
// mode, the choice of backend and cancelling. Tests that need a file make it first through plain
// sqlite3 calls, because open() refuses a file that does not exist. Where a test lends a handle
// with attachHandle(), it keeps the ownership and closes the handle itself once the database
// object has let go of it.
TEST(DatabaseTest, ParameterListReadsTheFirstLineOfAName)
{
    db::Database d("Params_DB");
    d.setParamsText("LANGUAGE=2\r\nDEFAULT COMPANY=\r\nLANGUAGE=3\r\n");
    // Three entries: the closing line break adds no empty fourth one, and the second LANGUAGE
    // stays in the list although lookup by name, which ignores case, stops at the first.
    EXPECT_EQ(d.params().size(), 3);
    EXPECT_EQ(d.param("language"), QString("2"));
    // A name with nothing after its equals sign is present with an empty text, unlike a missing
    // name, which gives no value at all. The ASSERT guards the dereference below.
    ASSERT_TRUE(d.param("DEFAULT COMPANY").has_value());
    EXPECT_EQ(*d.param("DEFAULT COMPANY"), "");
    EXPECT_FALSE(d.param("MISSING").has_value());
    d.setParams({"A=1"});
    EXPECT_FALSE(d.param("LANGUAGE").has_value()) << "the list is replaced as a whole";
}

TEST(DatabaseTest, QueriesFindTheirDatabaseByName)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    {
        db::Database d("Data_Base");
        // Registered as "Data_Base" and found as "data_base": the lookup ignores case.
        EXPECT_EQ(db::Database::find("data_base"), &d);
        db::Query q("Data_Base");
        q.setText("select 1");
        EXPECT_THROW(q.open(), db::DbError) << "a closed database is an error, not a crash";
        d.attachHandle(handle);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 1);
        d.closeDatasets();
        EXPECT_FALSE(q.isOpen());
        d.close();
    }
    // The inner scope has ended, so this shows that the destructor takes the name out of the
    // lookup and leaves no dangling pointer behind.
    EXPECT_EQ(db::Database::find("Data_Base"), nullptr);
    // The borrowed handle is still open and usable.
    EXPECT_EQ(sqlite3_exec(handle, "select 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

TEST(DatabaseTest, OwnConnectionRunsTheAfterConnectEvent)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("own.db");
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
        // The insert in the event below needs this table, so it has to exist before the database
        // object opens the file.
        sqlite3_exec(h, "create table s (v VARCHAR2(10))", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    db::Database d("Own_DB");
    int events = 0;
    // Runs inside open(), when the connection can already carry statements through a query on the
    // same object.
    d.afterConnect = [&](db::Database& self) {
        ++events;
        db::Query q(&self);
        q.setText("insert into s values ('connected')");
        q.exec();
    };
    EXPECT_THROW(d.open(), db::DbError) << "no SERVER NAME";
    d.setParams({"SERVER NAME=" + dir.filePath("missing.db")});
    EXPECT_THROW(d.open(), db::DbError);
    EXPECT_FALSE(d.isConnected());
    d.setParams({"SERVER NAME=" + file});
    d.open();
    // Two failed opens came before this one, so a count of 1 also shows that neither of them
    // reached the event.
    EXPECT_EQ(events, 1);
    db::Query q(&d);
    q.setText("select v from s");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "connected");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &other), SQLITE_OK);
    // Attaching replaces the database's own open connection, so the query still reading from that
    // connection has to be closed with it.
    d.attachHandle(other);
    EXPECT_EQ(events, 1) << "a borrowed handle does not run the event";
    EXPECT_FALSE(q.isOpen());
    d.close();
    sqlite3_close(other);
}

TEST(DatabaseTest, AfterConnectFailureLeavesTheDatabaseClosed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("f.db");
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    sqlite3_close(h);
    db::Database d("Failing_DB");
    d.setParams({"SERVER NAME=" + file});
    d.afterConnect = [](db::Database& self) {
        db::Query q(&self);
        // The file has no tables, so this throws inside the event. The exception leaves through
        // open(), which must not keep the connection it had just made.
        q.setText("select * from nothing_here");
        q.open();
    };
    EXPECT_THROW(d.open(), db::DbError);
    EXPECT_FALSE(d.isConnected());
}

// A report reading for minutes must not make every writer fail: the file
// is switched to WAL mode on open, where a reader holds no lock a writer
// waits for.
TEST(DatabaseTest, AWriterPassesALongReader)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.db");
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
        sqlite3_exec(h, "create table t (v NUMBER); insert into t values (1), (2), (3)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    db::Database writer("Writer_DB");
    writer.setParams({"SERVER NAME=" + file});
    // Opened before the reader starts, since SQLite can switch a file to WAL only while no other
    // connection is using it.
    writer.open();

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &reader), SQLITE_OK);
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "select v from t", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW); // the read transaction stays open

    db::Query q(&writer);
    q.setText("insert into t values (4)");
    // With a rollback journal this commit would have to wait for the reader's shared lock and
    // would end in a busy error.
    EXPECT_NO_THROW(q.exec());
    q.setText("pragma journal_mode");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "wal");
    q.close();
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(reading);
    sqlite3_close(reader);
}

// "file:..." is an ordinary file name to the database object, never a URI
// whose options would change how (or what) it opens.
TEST(DatabaseTest, AFileColonNameIsAPlainFile)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The name under test has to begin with "file:", so it must be relative, and the temporary
    // directory becomes the current one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        sqlite3* h = nullptr;
        // The leading "./" and the absence of the URI flag make SQLite create a file literally
        // called "file:plain.db".
        ASSERT_EQ(sqlite3_open_v2("./file:plain.db", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        sqlite3_exec(h, "create table marker (v NUMBER); insert into marker values (42)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    db::Database d("Colon_DB");
    // Read as a URI this would open an empty in-memory database and succeed. Read as a plain name
    // it includes "?mode=memory", and no such file is there.
    d.setParams({"SERVER NAME=file:plain.db?mode=memory"});
    EXPECT_THROW(d.open(), db::DbError) << "no file of that whole name exists";
    d.setParams({"SERVER NAME=file:plain.db"});
    d.open();
    db::Query q(&d);
    q.setText("select v from marker");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 42);
    q.close();
    d.close();
    // Done before dir is destroyed, so that the process does not stay in a removed directory.
    QDir::setCurrent(previous);
}

TEST(DatabaseTest, ServerNameChoosesTheBackend)
{
    // A scheme counts in either case, and so does a key=value text with spaces around its parts.
    // An equals sign inside a path, or the bare word "postgresql" without "://", still means a
    // file.
    const std::pair<const char*, bool> cases[] = {
        {"postgresql:///est03?host=/run/x", true},
        {"POSTGRES://user@server/est03", true},
        {"host=/tmp/pg dbname=est03", true},
        {" service = est03", true},
        {"/var/lib/est03/vorna.db", false},
        {"vorna.db", false},
        {"./data/a=b.db", false},
        {"postgresql.db", false},
    };
    for (const auto& [name, server] : cases)
        EXPECT_EQ(db::isServerConnectionString(QString::fromUtf8(name)), server) << name;
}

// A cancel that comes before the statement starts is lost on SQLite, so it
// is repeated until the statement gives up.
TEST(DatabaseTest, CancelStopsARunningStatement)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    {
        db::Database d("Cancel_DB");
        d.attachHandle(handle);
        auto counting = std::async(std::launch::async, [&d]() -> QString {
            db::Query q(&d);
            // Counting to 300 million keeps the statement running long enough for a cancel to hit
            // it. If none did, the thread would return "finished" and the message check would
            // fail.
            q.setText("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 300000000) "
                      "SELECT count(*) FROM r");
            try {
                q.open();
                return "finished";
            } catch (const db::DbError& e) {
                return e.message();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        // Each round cancels, then waits up to 20 ms for the thread to end.
        do
            d.cancelRunningStatement();
        while (counting.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(counting.get(), "ORA-01013: user requested cancel of current operation");
        db::Query q(&d);
        q.setText("select 2");
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 2) << "the connection goes on";
    }
    sqlite3_close(handle);
}

} // namespace
