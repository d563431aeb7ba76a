// What the host does at log-in on its own connection, before it hands the
// connection to the module: its session conventions and the session
// parameters the module reads and deletes in DBSync. One kind per host
// database: an embedded file or a PostgreSQL server.
#pragma once

#include "est03.h"

#include <QString>
#include <memory>

namespace host {

class HostSession {
public:
    virtual ~HostSession() = default;
    // A company code the database does not know would give an empty window
    // whose every lookup fails; the host says so before loading the module.
    virtual bool companyExists(int company) = 0;
    // The session's national-language conventions, as the ERP's log-in sets them.
    virtual void setNlsParameters() = 0;
    virtual void writeSessionParameters(int language, int company) = 0;
    // The connection as the module's DBSync takes it; the session keeps it open.
    virtual Est03Connection connection() const = 0;
};

// Opens the database file (it must exist) with the stand-in's routines.
std::unique_ptr<HostSession> openFileSession(const QString& path);
// Connects to a PostgreSQL server from a libpq connection string or URI and
// takes the module's role there, as the ERP's log-in does.
std::unique_ptr<HostSession> openServerSession(const QString& conninfo);

// The session parameter rows: name and value, in the order the module reads them.
struct SessionParameter {
    const char* name;
    QString value;
};
inline std::pair<SessionParameter, SessionParameter> sessionParameters(int language, int company)
{
    return {{"*BDE*LANGUAGE", QString::number(language)}, {"*BDE*DEFAULT COMPANY", QString::number(company)}};
}

} // namespace host
