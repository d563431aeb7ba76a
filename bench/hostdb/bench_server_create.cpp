// Creates the sample plant (1,000,000 labels unless a count is given) on a
// PostgreSQL server, in a database of its own that it drops afterwards, and
// prints the time of building the plant and of the server's transaction,
// with the ratio to the raw library copying as many rows of the label
// table's width into a plain table, measured in the same run.
//   bench_hostdb_server_create [LABELS]
// The server is the one EST03_BENCH_PG names (a connection string for a role
// that may create databases and roles), else EST03_TEST_PG.
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

QString withDatabase(const QString& server, const QString& database)
{
    if (server.startsWith(QLatin1String("postgres")))
        return server + (server.contains(u'?') ? u'&' : u'?') + QStringLiteral("dbname=") + database;
    return server + QStringLiteral(" dbname=") + database;
}

qint64 rawCopyMs(hostdb::pg::Connection& conn, qint64 rows)
{
    QStringList columns;
    for (int c = 1; c <= 28; ++c)
        columns << QStringLiteral("c%1 numeric").arg(c);
    conn.exec(QStringLiteral("BEGIN; CREATE TABLE raw_copy (%1);").arg(columns.join(u',')));
    QElapsedTimer timer;
    timer.start();
    hostdb::pg::Result started(PQexec(conn.handle(), "COPY raw_copy FROM STDIN"));
    QByteArray buffer;
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 1; c <= 28; ++c) {
            buffer += QByteArray::number(r + c);
            buffer += c == 28 ? '\n' : '\t';
        }
        if (buffer.size() > (1 << 20)) {
            PQputCopyData(conn.handle(), buffer.constData(), int(buffer.size()));
            buffer.clear();
        }
    }
    PQputCopyData(conn.handle(), buffer.constData(), int(buffer.size()));
    PQputCopyEnd(conn.handle(), nullptr);
    while (PGresult* r = PQgetResult(conn.handle()))
        PQclear(r);
    conn.exec(QStringLiteral("COMMIT"));
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 labels = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QString server = qEnvironmentVariable("EST03_BENCH_PG");
    if (server.isEmpty())
        server = qEnvironmentVariable("EST03_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "set EST03_BENCH_PG (or EST03_TEST_PG) to the server's connection string\n");
        return 2;
    }
    const QString database = QStringLiteral("est03_bench_%1").arg(::getpid());
    const QString login = database + QStringLiteral("_login");
    int status = 0;
    try {
        hostdb::pg::Connection admin(server);
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(database));
        try {
            hostdb::pg::ServerCreateOptions options;
            options.plant.settings.rolePassword = QStringLiteral("bench-only-password");
            options.plant.sample.labels = labels;
            options.loginRole = login;
            const auto result = hostdb::pg::createServerDatabase(withDatabase(server, database), options);
            hostdb::pg::Connection target(withDatabase(server, database));
            const qint64 raw = rawCopyMs(target, labels);
            std::printf("server create: %lld labels, %lld rows: plant %lld ms, server %lld ms, total %lld ms\n",
                        (long long)labels, (long long)result.rows, (long long)result.plantMs,
                        (long long)result.serverMs, (long long)(result.plantMs + result.serverMs));
            std::printf("raw COPY of %lld rows x 28 numbers: %lld ms; server part / raw = %.2f\n", (long long)labels,
                        (long long)raw, raw > 0 ? double(result.serverMs) / double(raw) : 0.0);
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "bench_hostdb_server_create: %s\n", e.message().toUtf8().constData());
            status = 1;
        }
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_hostdb_server_create: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return status;
}
