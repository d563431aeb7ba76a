// Installation settings the stand-in keeps in its own table host_setting:
// the role and its password hash, the server-clock offset, the database
// user, the default company and the session NLS conventions.
#pragma once

#include <QString>
#include <optional>

struct sqlite3;

namespace hostdb {

namespace setting {
inline constexpr const char* RoleName = "role_name";
inline constexpr const char* RolePasswordHash = "role_password_hash";
inline constexpr const char* ClockOffsetSeconds = "clock_offset_seconds";
inline constexpr const char* DatabaseUser = "database_user";
inline constexpr const char* DefaultCompany = "default_company";
inline constexpr const char* NlsNumericCharacters = "nls_numeric_characters";
inline constexpr const char* NlsDateFormat = "nls_date_format";
} // namespace setting

std::optional<QString> readSetting(sqlite3* db, const char* name);
void writeSetting(sqlite3* db, const char* name, const QString& value);

// The settings a new database starts with. The role password is stored only
// as a salted hash; an empty password is refused.
struct InstallSettings {
    QString rolePassword;
    QString roleName = QStringLiteral("VORNA_USER");
    QString databaseUser = QStringLiteral("VORNA");
    int defaultCompany = 1;
    QString nlsNumericCharacters = QStringLiteral(",.");
    QString nlsDateFormat = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
};

void writeInstallSettings(sqlite3* db, const InstallSettings& settings);

// Replaces the stored role-password hash.
void setRolePassword(sqlite3* db, const QString& password);

// The server clock runs this many seconds ahead of the machine's clock
// (negative: behind). Takes effect from the next statement.
void setClockOffset(sqlite3* db, double seconds);

} // namespace hostdb
