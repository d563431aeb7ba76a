// The session est03-report runs in: the host database file opened with the
// stand-in's routines, or a connection to a PostgreSQL server, set up as the
// module sets up a connection of its own (the installation's role, the
// session's NLS conventions, the current company), under the given user.
#pragma once

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"

#include <QString>
#include <memory>
#include <optional>

namespace stock::cli {

class Connection {
public:
    // database: a file path or a server's connection string. Throws on a
    // missing file, a missing role password or a database error.
    Connection(const QString& database, const QString& user, std::optional<double> currentCompany);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    db::Database& database() { return *database_; }

private:
    hostdb::SqliteHandle handle_; // empty on a server
    std::unique_ptr<db::Database> database_;
};

} // namespace stock::cli
