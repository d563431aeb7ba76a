/*
 * Plants the fixture on a scratch PostgreSQL database and prepares a login for the report program,
 * then removes both at the end. The constructor works in steps: create the database, plant data
 * and role, set the clock, write the password file, and last fill login_, which is what isValid()
 * looks at. An early return at any step therefore leaves the object invalid, while role_ still
 * tells the destructor what to drop.
 */
#include "tests/reports/stock/cli/support/ServerFixture.h"

#include "tests/reports/stock/cli/support/CliProcess.h"

#include "hostdb/Settings.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <gtest/gtest.h>

namespace clitest {

ServerFixture::ServerFixture(const QString& folder, double clockOffsetSeconds)
{
    if (qEnvironmentVariableIsEmpty("EST03_TEST_PG"))
        return;
    database_ = std::make_unique<PgScratchDatabase>(QStringLiteral("d_report_"));
    if (!database_->isValid())
        return;
    try {
        hostdb::pg::ServerCreateOptions options;
        options.plant.data = hostdb::CreateOptions::Data::Fixture;
        options.plant.settings.rolePassword = QString::fromLatin1(kPassword);
        options.loginRole = database_->name();
        // Noted before the plant is made, so that the destructor also drops the role when creation
        // fails half way.
        role_ = options.loginRole;
        hostdb::pg::createServerDatabase(database_->conninfo(), options);

        hostdb::pg::Connection admin(database_->conninfo());
        // Deleting first leaves one row for the setting whether or not the plant wrote one.
        admin.query(QStringLiteral("DELETE FROM est03.host_setting WHERE name = $1"),
                    {QString::fromLatin1(hostdb::setting::ClockOffsetSeconds)});
        admin.query(QStringLiteral("INSERT INTO est03.host_setting (name, value) VALUES ($1, $2)"),
                    {QString::fromLatin1(hostdb::setting::ClockOffsetSeconds), QString::number(clockOffsetSeconds, 'g', 15)});
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot plant the fixture on the server: " << e.what();
        return;
    }

    passFile_ = QDir(folder).filePath(QStringLiteral("pgpass-%1").arg(role_));
    QFile file(passFile_);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << passFile_.toStdString();
        return;
    }
    // Narrowed before the password is written, not after.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // libpq ignores a file others may read
    // The stars stand for host, port and database, so the line is picked by role alone.
    file.write(QStringLiteral("*:*:*:%1:%2\n").arg(role_, QLatin1String(kPassword)).toUtf8());
    file.close();
    login_ = testsupport::withConnectionOption(database_->conninfo(), QStringLiteral("user"), role_);
}

ServerFixture::~ServerFixture()
{
    if (!database_)
        return;
    const bool planted = database_->isValid() && !role_.isEmpty();
    // The database goes first: PostgreSQL refuses to drop a role while objects depend on it. That
    // is also why planted is worked out beforehand.
    database_.reset();
    if (!planted)
        return;
    try {
        hostdb::pg::Connection admin(qEnvironmentVariable("EST03_TEST_PG"));
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quoteIdentifier(role_)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot drop role " << role_.toStdString() << ": " << e.what();
    }
}

QProcessEnvironment serverJobEnvironment(const QString& home, const QString& passFile, bool withRolePassword)
{
    QProcessEnvironment env = jobEnvironment(home, withRolePassword);
    // keys() returns a copy, so removing inside the loop is fine. A PGPASSWORD left in would take
    // precedence over the password file.
    for (const QString& name : env.keys()) {
        if (name.startsWith(QLatin1String("PG")))
            env.remove(name);
    }
    env.insert(QStringLiteral("PGPASSFILE"), passFile);
    return env;
}

} // namespace clitest
