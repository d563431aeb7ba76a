// Session facts and session-state routines: clock, user, role, NLS, the
// current company, and the text conversions the column triggers call.
#include "hostdb/RoutineCall.h"
#include "hostdb/Routines.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/Settings.h"

#include <QDate>
#include <cmath>

namespace hostdb {

namespace {

// Cached: label lists select USER on every row.
QString installationUser(Session& s)
{
    // Must come before the cached name is tested: it drops the name once the database has changed.
    // Within one statement a repeated call returns after comparing serial numbers, so asking on
    // every row stays cheap.
    refreshCaches(s);
    if (!s.installationUser) {
        s.installationUser = sessionSetting(s, setting::DatabaseUser).value_or(QStringLiteral("VORNA")).toUpper();
    }
    return *s.installationUser;
}

void hostSysdate(RoutineCall& c) { c.setReal(serverClock(c.session())); }

void hostUser(RoutineCall& c)
{
    Session& s = c.session();
    // A name given through setSessionUser wins; an empty one means the installation's user.
    c.setText(s.user.isEmpty() ? installationUser(s) : s.user);
}

// The refusal names the role but never the password given.
void hostSetRole(RoutineCall& c)
{
    Session& s = c.session();
    const QString role = c.text(0).trimmed().toUpper();
    const QString password = c.text(1);
    const QString expectedRole = sessionSetting(s, setting::RoleName).value_or(QStringLiteral("VORNA_USER")).toUpper();
    const std::optional<QString> hash = sessionSetting(s, setting::RolePasswordHash);
    if (role != expectedRole)
        throw RoutineError{QStringLiteral("ORA-01924: a função %1 não foi concedida ou não existe").arg(role)};
    // Without a stored hash no password is accepted, and an empty password is refused before any
    // hash is computed.
    if (!hash || password.isEmpty() || !verifyPassword(password, *hash))
        throw RoutineError{QStringLiteral("ORA-01979: senha ausente ou inválida para a função %1").arg(role)};
    // Reached only after both checks, so a refused call leaves the role enabled earlier in place.
    s.role = role;
    c.setNull();
}

void hostNlsParameter(RoutineCall& c)
{
    const QString name = c.text(0).trimmed().toUpper();
    const Nls& nls = sessionNls(c.session());
    if (name == QLatin1String("NLS_NUMERIC_CHARACTERS"))
        c.setText(nls.numericCharacters);
    else if (name == QLatin1String("NLS_DATE_FORMAT"))
        c.setText(nls.dateFormat);
    else
        c.setNull();
}

void hostToNumber(RoutineCall& c)
{
    if (c.isNull(0)) {
        c.setNull();
    } else if (const auto v = c.number(0)) {
        c.setReal(*v);
    } else {
        // An argument that is not null but yields no number also ends as null.
        c.setNull();
    }
}

void hostToDate(RoutineCall& c)
{
    if (c.isNull(0)) {
        c.setNull();
        return;
    }
    if (!c.isText(0)) { // already a day number
        c.setReal(*c.number(0));
        return;
    }
    const QString text = c.text(0);
    // Oracle treats an empty string as null, so it must not reach the parser and fail as a bad
    // date.
    if (text.isEmpty()) {
        c.setNull();
        return;
    }
    const auto day = parseDate(text, sessionNls(c.session()).dateFormat, serverClock(c.session()));
    if (!day)
        throw RoutineError{QStringLiteral("ORA-01861: o literal não corresponde à string de formato (%1)")
                               .arg(sessionNls(c.session()).dateFormat)};
    c.setReal(*day);
}

void getEmpresa(RoutineCall& c)
{
    Session& s = c.session();
    // The flag is separate from the value because "no company" is also a valid result: without it,
    // a missing or non-numeric setting would be read again on every call.
    if (!s.companyLoaded) {
        const auto stored = sessionSetting(s, setting::DefaultCompany);
        bool ok = false;
        const double v = stored ? stored->toDouble(&ok) : 0;
        s.company = ok ? std::optional<double>(v) : std::nullopt;
        s.companyLoaded = true;
    }
    // A whole number goes out as an integer, so 5.0 becomes 5 and reads "5" as text, not "5.0";
    // 5.5 stays real.
    if (!s.company)
        c.setNull();
    else if (*s.company == std::trunc(*s.company))
        c.setInteger(qint64(*s.company));
    else
        c.setReal(*s.company);
}

void setEmpresa(RoutineCall& c)
{
    Session& s = c.session();
    s.company = c.number(0);
    // Keeps getEmpresa from replacing this value with the installation's default, even when the
    // argument gave no number and the company is now unset.
    s.companyLoaded = true;
    c.setNull();
}

// Sets the session's conventions to the installation's, whatever the
// session did to them before.
void setNlsParameters(RoutineCall& c)
{
    Session& s = c.session();
    // Reset first, because the load overwrites only the conventions the installation has stored; a
    // format changed by the session would otherwise survive.
    s.nls = Nls{};
    loadInstallationNls(s);
    c.setNull();
}

} // namespace

void installSessionRoutines(Session& s)
{
    registerRoutine(s, "host_sysdate", 0, hostSysdate);
    registerRoutine(s, "host_user", 0, hostUser);
    registerRoutine(s, "host_set_role", 2, hostSetRole);
    registerRoutine(s, "host_nls_parameter", 1, hostNlsParameter);
    // The conversion triggers built in Schema.cpp call this and host_to_date by name with one
    // argument, so names and counts must change together.
    registerRoutine(s, "host_to_number", 1, hostToNumber);
    registerRoutine(s, "host_to_date", 1, hostToDate);
    registerRoutine(s, "vorna__pkg_vorna__get_empresa", 0, getEmpresa);
    registerRoutine(s, "vorna__pkg_vorna__set_empresa", 1, setEmpresa);
    registerRoutine(s, "vorna__set_nls_parameters", 0, setNlsParameters);
}

Nls sessionConventions(sqlite3* db)
{
    Session* session = sessionOf(db);
    if (!session) {
        installRoutines(db);
        session = sessionOf(db);
    }
    // Returned by value: the caller's copy does not follow later changes in the session.
    return sessionNls(*session);
}

void setSessionUser(sqlite3* db, const QString& user)
{
    Session* session = sessionOf(db);
    if (!session) {
        installRoutines(db);
        session = sessionOf(db);
    }
    // A blank name trims to empty and so brings back the installation's user.
    session->user = user.trimmed().toUpper();
}

} // namespace hostdb
