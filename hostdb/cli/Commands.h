// The subcommands of est03-hostdb; each takes its own arguments (without
// the subcommand's name) and returns the process exit code.
#pragma once

#include <QStringList>

int runCreate(const QStringList& args);
int runSql(const QStringList& args);

#ifdef EST03_HAVE_HOSTDB_PG
#include "hostdb/HostDatabase.h"
#include "hostdb/Nls.h"

struct pg_conn;

// The same commands on a PostgreSQL server named by a connection string.
int runServerCreate(const QString& conninfo, const hostdb::CreateOptions& options, const QString& loginRole);
// Sends the script to the server as it is (PostgreSQL text, one or more
// statements) and prints each statement's rows or changes.
int runServerSql(const QString& conninfo, const QString& script);
// The session's conventions on the server, for printing as the session shows values.
hostdb::Nls serverConventions(pg_conn* connection);
#endif

// True when the command's target is a PostgreSQL connection string rather
// than a database file.
bool isServerTarget(const QString& target);
