// Fixture files and one-value helpers for the stand-in's tests.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace hostdb::test {

// Creates a fixture database in a temporary directory and reduces statements on it to one result:
// a value, or the message of an error. The value helpers share single, which makes the first step,
// and then read column 0 of that row.
QString testRolePassword() { return QStringLiteral("Teste-Papel-29-Caracteres-X1"); }

FixtureFile::FixtureFile()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary directory");
    path_ = dir_.filePath(QStringLiteral("host.db"));
    CreateOptions options;
    options.settings.rolePassword = testRolePassword();
    options.data = CreateOptions::Data::Fixture;
    createDatabase(path_, options);
}

void exec(sqlite3* db, const QString& sql) { execScript(db, sql); }

// Catches db::DbError only; any other exception reaches the test.
QString errorOf(sqlite3* db, const QString& sql)
{
    try {
        execScript(db, sql);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

namespace {
// The statement comes back standing on its first row; later rows are ignored, and a query without
// rows throws.
Statement single(sqlite3* db, const QString& sql)
{
    Statement s(db, sql);
    if (!s.step())
        throw std::runtime_error("no row: " + sql.toStdString());
    return s;
}
} // namespace

QString textOf(sqlite3* db, const QString& sql) { return single(db, sql).text(0); }
double realOf(sqlite3* db, const QString& sql) { return single(db, sql).real(0); }
qint64 integerOf(sqlite3* db, const QString& sql) { return single(db, sql).integer(0); }
bool isNullOf(sqlite3* db, const QString& sql) { return single(db, sql).isNull(0); }

} // namespace hostdb::test
