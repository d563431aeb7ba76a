/*
 * Creates the module's two roles and hands out their rights. grantModuleRights first refuses
 * unsuitable role names, then makes the roles and sets the login's password, and finally gathers
 * every revoke and grant on the objects in one script. Grants on all functions or tables of a
 * schema reach only those that exist, so it has to run after the tables, views and routines are
 * made. It opens no transaction itself; in the load it works inside moveToServer's.
 */
#include "hostdb/postgres/PgSecurity.h"
#include "hostdb/postgres/PgConnection.h"

#include "platform/db/DbError.h"

#include <QSet>
#include <libpq-fe.h>

namespace hostdb::pg {

namespace {

// The tables the module writes, and how.
struct Write {
    const char* table;
    const char* rights;
};
// Rights beyond SELECT, by server name as TableDef::qualified() gives it. A table missing on the
// server makes its GRANT fail, and with it the load.
constexpr Write kWrites[] = {
    {"vorna.vorna_session", "INSERT, DELETE"},
    {"vorna.clausula_in", "INSERT, DELETE"},
    {"vorna_fis.inconsistencia_contabilizacao", "INSERT, DELETE"},
    {"vorna_fis.ctb_online_erro", "DELETE"},
};

// Creating a role another installation made at the same moment is no
// error: both want the same role.
void ensureRole(Connection& conn, const QString& quotedRole, const QString& attributes)
{
    // CREATE ROLE has no IF NOT EXISTS. The block's exception handler works as a savepoint, so an
    // existing role does not abort the surrounding transaction. That role keeps its attributes, as
    // these apply only to a new one. The name must come already quoted.
    conn.exec(QStringLiteral("DO $do$ BEGIN CREATE ROLE %1 %2; "
                             "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $do$")
                  .arg(quotedRole, attributes));
}

QString scramVerifier(Connection& conn, const Roles& roles)
{
    if (roles.loginPassword.isEmpty())
        throw db::DbError(-1, QStringLiteral("The login role's password must not be empty"));
    const QByteArray password = roles.loginPassword.toUtf8();
    const QByteArray user = roles.login.toUtf8();
    // The verifier is computed on the client, so the password itself never stands in a statement
    // the server might log.
    char* verifier = PQencryptPasswordConn(conn.handle(), password.constData(), user.constData(), "scram-sha-256");
    if (!verifier)
        throw db::DbError(-1, QStringLiteral("Cannot encrypt the login role's password: %1").arg(conn.lastError()));
    const QString out = QString::fromLatin1(verifier);
    // libpq allocated the text, so libpq's own function frees it, after the copy.
    PQfreemem(verifier);
    return out;
}

} // namespace

void grantModuleRights(Connection& conn, const QList<TableDef>& tables, const Roles& roles)
{
    if (roles.login.isEmpty() || roles.group.isEmpty())
        throw db::DbError(-1, QStringLiteral("The module's roles need names"));
    // No role can be a member of itself. Names that differ only in case are refused too.
    if (roles.login.compare(roles.group, Qt::CaseInsensitive) == 0)
        throw db::DbError(-1, QStringLiteral("The login role cannot be the group role %1").arg(roles.group));
    const auto admin = conn.scalar(QStringLiteral("SELECT current_user"));
    // Otherwise the ALTER ROLE below would take the administrator's own attributes and password.
    if (admin && roles.login == *admin)
        throw db::DbError(-1, QStringLiteral("The login role %1 is the administrator creating the database").arg(roles.login));
    // A role that does not exist yet gives no value and passes. The cast counts: as text a boolean
    // reads 'true', while uncast it would arrive as 't'.
    const auto super = conn.scalar(QStringLiteral("SELECT rolsuper::text FROM pg_roles WHERE rolname = $1"), {roles.login});
    if (super && *super == QLatin1String("true"))
        throw db::DbError(-1, QStringLiteral("The login role %1 is a superuser").arg(roles.login));

    const QString group = conn.quoteIdentifier(roles.group);
    const QString login = conn.quoteIdentifier(roles.login);
    const QString verifier = conn.quoteLiteral(scramVerifier(conn, roles));
    ensureRole(conn, group, QStringLiteral("NOLOGIN"));
    ensureRole(conn, login, QStringLiteral("LOGIN"));
    // Repeats the attributes for a login role that already existed. It comes before the GRANT
    // because newer servers settle at that moment whether a membership inherits.
    conn.exec(QStringLiteral("ALTER ROLE %1 LOGIN NOINHERIT NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION "
                             "NOBYPASSRLS PASSWORD %2")
                  .arg(login, verifier));
    conn.exec(QStringLiteral("GRANT %1 TO %2").arg(group, login));

    const QString database = conn.quoteIdentifier(conn.scalar(QStringLiteral("SELECT current_database()")).value_or(QString()));
    QString script = QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM PUBLIC;\n"
                                    "REVOKE CREATE ON SCHEMA public FROM PUBLIC;\n"
                                    "GRANT CONNECT ON DATABASE %1 TO %2;\n")
                         .arg(database, login);
    QSet<QString> schemas{QStringLiteral("est03")};
    for (const TableDef& t : tables)
        schemas.insert(t.schema);
    for (const QString& schema : schemas) {
        // PostgreSQL lets PUBLIC execute every new function, so that right is withdrawn before the
        // group gets its own. A function added later needs the same two steps.
        script += QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC;\n"
                                 "REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC;\n"
                                 "GRANT USAGE ON SCHEMA %1 TO %2;\n"
                                 "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2;\n")
                      .arg(schema, group);
    }
    // The host's tables and the stock view are read; the stand-in's own
    // settings only through est03.setting().
    for (const TableDef& t : tables) {
        if (t.schema != QLatin1String("est03"))
            script += QStringLiteral("GRANT SELECT ON %1 TO %2;\n").arg(t.qualified(), group);
    }
    // readTables lists no views, so the loop above leaves them out; for GRANT, ALL TABLES includes
    // them.
    script += QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA vorna TO %1;\n").arg(group); // the views
    for (const Write& w : kWrites)
        script += QStringLiteral("GRANT %1 ON %2 TO %3;\n").arg(QLatin1String(w.rights), QLatin1String(w.table), group);
    // The session facts are the connection's, before any SET ROLE: the
    // adapter opens the session as the login role.
    script += QStringLiteral("GRANT USAGE ON SCHEMA est03 TO %1;\n"
                             "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA est03 TO %1;\n")
                  .arg(login);
    conn.exec(script);
}

} // namespace hostdb::pg
