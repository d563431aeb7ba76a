// Where the installation keeps the role password of SET ROLE: the
// environment variable EST03_ROLE_PASSWORD, or else the line
// "role_password=..." of ~/.config/est03/est03.conf (the host user's file).
// The password is never logged and never a constant of the code; the
// buffers that held it are wiped once the role is set.
#pragma once

#include <QString>
#include <optional>

namespace module {

std::optional<QString> rolePassword();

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
