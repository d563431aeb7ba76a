// Creating the host database on a PostgreSQL server: the plant is built as
// the stand-in builds a file (same schema, settings, sample generator or
// fixture) in a temporary SQLite file, then moved to the server in one
// transaction, so that both hold the very same data and the server database
// ends complete or untouched.
#pragma once

#include "hostdb/HostDatabase.h"

#include <QString>

namespace hostdb::pg {

struct ServerCreateOptions {
    CreateOptions plant;                          // its role password is the login role's
    QString loginRole = QStringLiteral("est03");
};

struct ServerCreateResult {
    qint64 rows = 0;          // every row moved
    qint64 plantMs = 0;       // building the plant in SQLite
    qint64 serverMs = 0;      // the server's transaction
};

// The connection string names an existing database without our schemas;
// one that holds any of them is refused and left as it was.
ServerCreateResult createServerDatabase(const QString& conninfo, const ServerCreateOptions& options);

} // namespace hostdb::pg
