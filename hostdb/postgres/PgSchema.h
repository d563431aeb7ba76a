// The host tables on the server, derived from the SQLite stand-in's own
// declarations so that both always hold the same objects: SQLite's table
// schema__name is the server's schema.name, and each column's declared
// Oracle type gives the server type.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace hostdb::pg {

// How a column's values travel to the server.
enum class ValueKind { Number, Text, Date, Blob };

struct ColumnDef {
    QString name;
    QString serverType;   // e.g. numeric(10,3), varchar(60), timestamp(0) without time zone
    ValueKind kind = ValueKind::Text;
    int scale = -1;       // digits after the point a NUMBER(p, s) keeps; -1: any
    bool notNull = false;
    QString defaultValue; // SQL text as declared, empty when none
};

struct TableDef {
    QString sqliteName;   // vorna_pcp__lote_entrada
    QString schema;       // vorna_pcp
    QString name;         // lote_entrada
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<QStringList> uniqueKeys;

    QString qualified() const { return schema + u'.' + name; }
};

// The server type of a declared Oracle type (NUMBER[(p[,s])], VARCHAR2(n),
// CHAR(n), DATE, BLOB); throws db::DbError for any other.
QString serverType(const QString& declared, ValueKind* kind = nullptr, int* scale = nullptr);

// schema__name -> {schema, name}; a name without "__" is the stand-in's
// own and goes to schema est03.
QPair<QString, QString> serverName(const QString& sqliteName);

// Rewrites every schema__name in a SQL text as schema.name.
QString mapNames(const QString& sql);

// The tables to carry over, in name order: every table of the file but
// SQLite's own, the column catalogue and dual (the server has both).
QList<TableDef> readTables(sqlite3* db);

// The schemas those tables live in (with est03), sorted.
QStringList schemasOf(const QList<TableDef>& tables);

// CREATE TABLE without keys (they come after the load) and the ALTER TABLE
// statements that add them.
QString createTableSql(const TableDef& table);
QString addKeysSql(const TableDef& table);

// The views of the file, as server statements.
QStringList createViewSql(sqlite3* db);

// The stand-in's index script, as server statements.
QString createIndexSql();

} // namespace hostdb::pg
