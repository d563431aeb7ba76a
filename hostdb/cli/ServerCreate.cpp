// "create" on a PostgreSQL server. The connection string is never printed:
// it may hold a password.
#include "hostdb/cli/Commands.h"

#include "hostdb/postgres/PgHostDatabase.h"

#include "platform/db/DbError.h"

#include <QTextStream>

// Copies the plant options and the login role into one request and lets createServerDatabase do
// the work. A db::DbError becomes a message on stderr and exit status 1, with nothing on stdout,
// so a script can rely on the status alone.
int runServerCreate(const QString& conninfo, const hostdb::CreateOptions& options, const QString& loginRole)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    hostdb::pg::ServerCreateOptions serverOptions;
    serverOptions.plant = options;
    serverOptions.loginRole = loginRole;
    hostdb::pg::ServerCreateResult result;
    try {
        result = hostdb::pg::createServerDatabase(conninfo, serverOptions);
    } catch (const db::DbError& e) {
        err << "est03-hostdb: " << e.message() << "\n";
        return 1;
    }
    // Names the kind of data for the summary: sample data with 500 labels reads "500 labels",
    // otherwise it is "fixture" or "empty".
    const QString what = options.data == hostdb::CreateOptions::Data::Sample
                             ? QString::number(options.sample.labels) + QStringLiteral(" labels")
                             : options.data == hostdb::CreateOptions::Data::Fixture ? QStringLiteral("fixture")
                                                                                   : QStringLiteral("empty");
    out << "created the host database on the server (" << what << ", " << result.rows << " rows; plant "
        << result.plantMs << " ms, server " << result.serverMs << " ms)\n";
    return 0;
}
