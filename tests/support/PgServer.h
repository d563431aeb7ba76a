// The PostgreSQL server tests run against. EST03_TEST_PG holds a libpq
// connection string (key=value or URI) for the cluster's superuser; the test
// command's fixture sets it to a private cluster of the build tree.
#pragma once

#include <QString>

struct pg_conn;

namespace testsupport {

// The server's connection string. When EST03_TEST_PG is unset the current
// test is marked skipped (failed when CI=true) and the result is empty:
// call it from SetUp() (a skip there stops the test body), or return from
// the test body when it is empty.
QString pgTestServer();

// A fresh database on the test server with a unique name (prefix, process
// id, counter), dropped with FORCE when the object goes. Without a server
// (see pgTestServer) it holds nothing and conninfo() is empty.
class PgScratchDatabase {
public:
    explicit PgScratchDatabase(const QString& prefix = QStringLiteral("est03_t_"));
    ~PgScratchDatabase();
    PgScratchDatabase(const PgScratchDatabase&) = delete;
    PgScratchDatabase& operator=(const PgScratchDatabase&) = delete;

    bool isValid() const { return !name_.isEmpty(); }
    const QString& name() const { return name_; }
    // The server's connection string with this database as dbname.
    const QString& conninfo() const { return conninfo_; }
    // Runs a script (one or more statements) in this database as the
    // superuser; a failure fails the current test and returns false.
    bool exec(const QString& script) const;

private:
    QString server_;
    QString name_;
    QString conninfo_;
};

// A libpq connection string: `base` with the given keyword set to `value`.
QString withConnectionOption(const QString& base, const QString& keyword, const QString& value);

// Runs a script on an open connection; returns the server's error text or
// an empty string.
QString execScript(pg_conn* connection, const QString& script);

} // namespace testsupport

using testsupport::PgScratchDatabase;
using testsupport::pgTestServer;
