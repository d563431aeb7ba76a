// Where the installation keeps the role password of SET ROLE: the
// environment variable EST03_ROLE_PASSWORD, or else the line
// "role_password=..." of ~/.config/est03/est03.conf (the host user's file).
// The password is never logged and never a constant of the code; the
// buffers that held it are wiped once the role is set.
#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace module {

std::optional<QString> rolePassword();

// Takes the module's role on the connection with the installation's role
// password. The password reaches only the statement, which the query keeps
// as secret text (bound, never in a trace or an error), and every copy is
// wiped on every path out. Without a password the role is taken as the
// login's own (a server that admits it by membership); where the password
// is required its absence is an error.
void takeModuleRole(db::Database& database, bool passwordRequired);

// Overwrites the text's characters before releasing it, so that the freed
// memory holds no copy; a text shared with another owner is only released.
void wipeSecret(QString& secret);

// Keeps the process out of core files and ptrace while it holds the
// password (in memory, or in its environment for its whole life); restores
// the previous state on leaving when the environment does not hold it.
class SecretScope {
public:
    SecretScope();
    ~SecretScope();
    SecretScope(const SecretScope&) = delete;
    SecretScope& operator=(const SecretScope&) = delete;

private:
    int previous_;
};

} // namespace module
