// The test server and a scratch database on it.
#include "tests/support/PgServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Uses a connection of its own for each call. A failed connection, a failed statement and a row
// count other than one all come back as a null QString, so the caller's comparison with a real
// value fails instead of crashing.
QString scalar(const QString& conninfo, const char* sql)
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    QString out;
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* r = PQexec(conn, sql);
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            out = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    // Needed after a failed connection too: PQconnectdb still allocates the object then.
    PQfinish(conn);
    return out;
}

TEST(PgScratchDatabase, IsFreshAndGoesAway)
{
    QString server = pgTestServer();
    if (server.isEmpty())
        return;
    QString name;
    PGconn* open = nullptr;
    {
        PgScratchDatabase db(QStringLiteral("a_fixture_"));
        ASSERT_TRUE(db.isValid());
        name = db.name();
        EXPECT_EQ(scalar(db.conninfo(), "SELECT current_database()"), name);
        PgScratchDatabase other(QStringLiteral("a_fixture_"));
        EXPECT_NE(other.name(), name);
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (x int); INSERT INTO t VALUES (1)")));
        EXPECT_EQ(scalar(db.conninfo(), "SELECT count(*) FROM t"), QStringLiteral("1"));
        // Dropped with FORCE: an open session does not keep it.
        open = PQconnectdb(db.conninfo().toUtf8().constData());
        EXPECT_EQ(PQstatus(open), CONNECTION_OK);
    }
    // Both scratch databases were destroyed at the end of the block while this session was still
    // open. Finishing it any earlier would leave the forced drop untried.
    PQfinish(open);
    const QString query = QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(name);
    EXPECT_EQ(scalar(server, query.toUtf8().constData()), QStringLiteral("0"));
}

} // namespace
