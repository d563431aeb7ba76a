// Reading and writing host_setting rows.
#include "hostdb/Settings.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

namespace hostdb {

// Keeps named settings as text rows: the setters turn their values into text and go through
// writeSetting, while readSetting gives nothing both for a missing row and for a NULL value.
std::optional<QString> readSetting(sqlite3* db, const char* name)
{
    Statement s(db, QStringLiteral("SELECT value FROM host_setting WHERE name = ?"));
    s.bind(1, QString::fromLatin1(name));
    if (!s.step() || s.isNull(0))
        return std::nullopt;
    return s.text(0);
}

void writeSetting(sqlite3* db, const char* name, const QString& value)
{
    Statement s(db, QStringLiteral("INSERT OR REPLACE INTO host_setting (name, value) VALUES (?, ?)"));
    s.bind(1, QString::fromLatin1(name)).bind(2, value).run();
}

void setRolePassword(sqlite3* db, const QString& password)
{
    if (password.isEmpty())
        throw db::DbError(0, QStringLiteral("The role password must not be empty"));
    writeSetting(db, setting::RolePasswordHash, hashPassword(password));
}

void writeInstallSettings(sqlite3* db, const InstallSettings& s)
{
    // Goes first because it throws on an empty password, before any other setting has been
    // written.
    setRolePassword(db, s.rolePassword);
    writeSetting(db, setting::RoleName, s.roleName.toUpper());
    writeSetting(db, setting::DatabaseUser, s.databaseUser.toUpper());
    writeSetting(db, setting::DefaultCompany, QString::number(s.defaultCompany));
    writeSetting(db, setting::NlsNumericCharacters, s.nlsNumericCharacters);
    writeSetting(db, setting::NlsDateFormat, s.nlsDateFormat);
    writeSetting(db, setting::ClockOffsetSeconds, QStringLiteral("0"));
}

void setClockOffset(sqlite3* db, double seconds)
{
    // Fifteen significant digits keep fractions on large offsets: 86400.25 is stored whole, where
    // the default of six digits would cut it.
    writeSetting(db, setting::ClockOffsetSeconds, QString::number(seconds, 'g', 15));
}

} // namespace hostdb
