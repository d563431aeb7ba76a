#include "hostdb/postgres/PgRoutines.h"
#include "hostdb/postgres/PgConnection.h"

#include "platform/db/DbError.h"
#include "platform/sql/PgSupport.h"

#include <QFile>

namespace hostdb::pg {

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(-1, QStringLiteral("Missing embedded script %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// The session's own VORNA.CLAUSULA_IN, made on its first call: a table in
// pg_temp is temporary and, for this session alone, shadows the shared one.
// A standby takes no table, temporary or not; the report's lists travel
// with its statements anyway (db::ValueLists).
// Each call also takes the installation's clock offset into the session.
QString openSessionSql(const QList<TableDef>& tables)
{
    QString create;
    for (TableDef t : tables) {
        if (t.qualified() != QLatin1String("vorna.clausula_in"))
            continue;
        t.schema = QStringLiteral("pg_temp");
        // Made by whichever role the session runs as when it first calls
        // (the login role, before SET ROLE): every role of the session may
        // use it, and no other session can see a temporary table anyway.
        create = createTableSql(t) + QStringLiteral("    CREATE INDEX ON pg_temp.clausula_in (chave);\n"
                                                    "    GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.clausula_in TO PUBLIC;\n");
    }
    if (create.isEmpty())
        throw db::DbError(-1, QStringLiteral("The schema has no table vorna.clausula_in"));
    return QStringLiteral("CREATE FUNCTION est03.open_session() RETURNS void\n"
                          "LANGUAGE plpgsql VOLATILE AS $$\n"
                          "BEGIN\n"
                          "  IF to_regclass('pg_temp.clausula_in') IS NULL AND NOT pg_is_in_recovery() THEN\n"
                          "    %1"
                          "  END IF;\n"
                          "  PERFORM set_config('est03.clock_offset_seconds',\n"
                          "                     coalesce(est03.setting('clock_offset_seconds'), '0'), false);\n"
                          "END\n"
                          "$$;\n")
        .arg(create);
}

} // namespace

void installServerRoutines(Connection& conn, const QList<TableDef>& tables)
{
    conn.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS orafce;"));
    conn.exec(resourceText(QStringLiteral(":/hostdb/postgres/sql/session.sql")));
    // The adapter's own Oracle functions (est03.ora_*), beside the session facts.
    conn.exec(sql::postgresSupportScript());
    conn.exec(openSessionSql(tables));
    conn.exec(resourceText(QStringLiteral(":/hostdb/postgres/sql/routines.sql")));
}

} // namespace hostdb::pg
