// Where the installation keeps the role password of SET ROLE: the
// environment variable EST03_ROLE_PASSWORD, or else the line
// "role_password=..." of ~/.config/est03/est03.conf (the host user's file).
// The password is never logged and never a constant of the code.
#pragma once

#include <QString>
#include <optional>

namespace module {

std::optional<QString> rolePassword();

} // namespace module
