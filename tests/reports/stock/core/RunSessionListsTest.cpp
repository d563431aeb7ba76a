// Two users on one database file: each connection's value lists are its own,
// so a run in one session never changes what the other's open report reads,
// however their runs interleave.
#include "reports/stock/core/ReportRun.h"

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stock;

namespace {

// One user's side of the test: an own connection to the shared file, an own Database over it and
// an own RunState.
struct Session {
    Session(const QString& path, const QString& name) : handle(hostdb::openDatabase(path)), database(name)
    {
        database.setTranslator(std::make_shared<sql::OracleTranslator>());
        database.attachHandle(handle.get());
    }
    // Closes the database while the SQLite handle beneath it is still open. The order of the
    // members below keeps to this too: database is declared after handle and so is destroyed
    // first.
    ~Session() { database.close(); }

    std::unique_ptr<PreparedReport> run(const QString& sifs)
    {
        StockFilters f;
        f.cmbQuebra = Break::Contrato;
        f.MemoSIF = sifs;
        // No warning callback is given, so the SIF lists passed in should hold only lines that are
        // numbers.
        RunOutcome outcome = runReport(f, state, {&database, {}});
        auto* report = std::get_if<std::unique_ptr<PreparedReport>>(&outcome);
        return report ? std::move(*report) : nullptr;
    }
    QStringList sifsListed()
    {
        db::Query q(&database);
        q.setText(QStringLiteral("SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).value().toText();
        return out;
    }

    hostdb::SqliteHandle handle;
    db::Database database;
    RunState state;
};

// Closes and opens the query instead of rewinding it, so that the statement runs again and reads
// the value lists as they stand now.
qint64 boxes(db::Query& q)
{
    q.close();
    q.open();
    qint64 n = 0;
    for (; !q.eof(); q.next())
        n += q.fieldByName("CAIXAS").asInteger();
    return n;
}

TEST(SessionValueLists, InterleavedRunsOfTwoConnectionsKeepTheirOwnLists)
{
    // Declared before the sessions, so it is destroyed after them, when the connections to the
    // file are closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("host.db"));
    hostdb::CreateOptions options;
    options.data = hostdb::CreateOptions::Data::Fixture;
    options.settings.rolePassword = QStringLiteral("SESSION-TEST-PW");
    hostdb::createDatabase(path, options);

    Session a(path, QStringLiteral("SessionA"));
    Session b(path, QStringLiteral("SessionB"));
    auto reportA = a.run(QStringLiteral("1234"));
    ASSERT_TRUE(reportA);
    const qint64 boxesA = boxes(reportA->mainQuery());
    auto reportB = b.run(QStringLiteral("4321\n2468"));
    ASSERT_TRUE(reportB);
    const qint64 boxesB = boxes(reportB->mainQuery());
    // With equal totals, a report that read the other session's list would go unnoticed below.
    ASSERT_NE(boxesA, boxesB) << "the two SIF lists must tell the sessions apart";

    // A's report, re-opened after B's run, still reads A's list.
    EXPECT_EQ(boxes(reportA->mainQuery()), boxesA);
    EXPECT_EQ(a.sifsListed(), QStringList{"1234"});
    EXPECT_EQ(b.sifsListed(), (QStringList{"2468", "4321"}));

    // And A's next run leaves B's list alone.
    auto againA = a.run(QString());
    ASSERT_TRUE(againA);
    EXPECT_TRUE(a.sifsListed().isEmpty());
    EXPECT_EQ(boxes(reportB->mainQuery()), boxesB);
}

} // namespace
