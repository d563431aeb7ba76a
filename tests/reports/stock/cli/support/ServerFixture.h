// The fixture on a scratch database of the test server, as the host's
// installation keeps it: the module logs in as a login role of its own,
// named after the database (roles belong to the whole cluster), with its
// password in a password file.
#pragma once

#include "tests/support/PgServer.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace clitest {

class ServerFixture {
public:
    // The plant is made at once; the password file goes into folder. The
    // server clock is moved by clockOffsetSeconds, as a file's is with
    // hostdb::setClockOffset. Without a test server isValid() is false;
    // a failure to make the plant fails the current test.
    ServerFixture(const QString& folder, double clockOffsetSeconds);
    ~ServerFixture(); // drops the database, then the role
    ServerFixture(const ServerFixture&) = delete;
    ServerFixture& operator=(const ServerFixture&) = delete;

    bool isValid() const { return !login_.isEmpty(); }
    const QString& role() const { return role_; }
    // The module's login: the database and the role, no password.
    const QString& loginConninfo() const { return login_; }
    const QString& passFile() const { return passFile_; }
    const PgScratchDatabase& database() const { return *database_; }

private:
    std::unique_ptr<PgScratchDatabase> database_;
    QString role_, login_, passFile_;
};

// As jobEnvironment, for a job on the server: the login's password from the
// password file and no other libpq defaults; the installation's role
// password when asked for (on a server the role is the server's to grant).
QProcessEnvironment serverJobEnvironment(const QString& home, const QString& passFile, bool withRolePassword);

} // namespace clitest
