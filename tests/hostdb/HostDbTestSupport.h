// Shared set-up of the stand-in's tests: a fixture database in a temporary
// directory, more connections to the same file, and one-value queries.
#pragma once

#include "hostdb/HostDatabase.h"

#include <QTemporaryDir>
#include <QString>

namespace hostdb::test {

// The role password of test databases; it is a test input, not a setting of
// any installation.
QString testRolePassword();

class FixtureFile {
public:
    FixtureFile();
    const QString& path() const { return path_; }
    // A new connection with the routines installed.
    SqliteHandle connect() const { return openDatabase(path_); }

private:
    QTemporaryDir dir_;
    QString path_;
};

void exec(sqlite3* db, const QString& sql);
// The error message of a statement expected to fail; empty when it ran.
QString errorOf(sqlite3* db, const QString& sql);
QString textOf(sqlite3* db, const QString& sql);
double realOf(sqlite3* db, const QString& sql);
qint64 integerOf(sqlite3* db, const QString& sql);
bool isNullOf(sqlite3* db, const QString& sql);

} // namespace hostdb::test
