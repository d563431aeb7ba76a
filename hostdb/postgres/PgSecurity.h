// The rights of the module on the server: a NOLOGIN group role holding only
// what the stock report needs, and the module's LOGIN role, a member of it
// with NOINHERIT, so its rights count only after SET ROLE. Every object
// stays the installing administrator's.
#pragma once

#include "hostdb/postgres/PgSchema.h"

#include <QString>

namespace hostdb::pg {

class Connection;

struct Roles {
    QString group = QStringLiteral("vorna_user");
    QString login = QStringLiteral("est03");
    QString loginPassword; // stored by the server as a scram-sha-256 verifier
};

// Creates the roles where missing (roles belong to the whole cluster; an
// existing login role gets the password and attributes again), grants the
// rights and takes PUBLIC's CREATE from the database and the schemas.
// Refuses a login role that is the administrator or a superuser.
void grantModuleRights(Connection& conn, const QList<TableDef>& tables, const Roles& roles);

} // namespace hostdb::pg
