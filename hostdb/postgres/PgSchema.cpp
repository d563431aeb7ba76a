/*
 * Reads the catalogue of the SQLite file and turns it into PostgreSQL statements. readTables makes
 * the TableDef list the rest works from: serverName splits each table's name, serverType
 * translates each column's type, and createTableSql and addKeysSql write the statements. Views and
 * the index script take a shorter way, as SQL text in which mapNames rewrites the names. Nothing
 * here talks to the server; the caller runs the statements, and must run a table's keys after the
 * table.
 */
#include "hostdb/postgres/PgSchema.h"

#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace hostdb::pg {

// The patterns match the whole declaration, so NUMBER(*,2) or a negative scale throws instead of
// being approximated. NUMBER(10,3) gives numeric(10,3) with scale 3, and plain NUMBER gives
// numeric with scale -1. On a throw, kind and scale stay unwritten.
QString serverType(const QString& declared, ValueKind* kind, int* scale)
{
    static const QRegularExpression number(QStringLiteral("^NUMBER(?:\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression text(QStringLiteral("^(VARCHAR2|CHAR)\\s*\\(\\s*(\\d+)\\s*(?:BYTE|CHAR)?\\s*\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString type = declared.trimmed();
    ValueKind k = ValueKind::Text;
    int s = -1;
    QString out;
    if (const auto m = number.match(type); m.hasMatch()) {
        k = ValueKind::Number;
        if (m.captured(1).isEmpty())
            out = QStringLiteral("numeric");
        else {
            // In Oracle a precision without a scale means whole numbers: NUMBER(5) becomes
            // numeric(5,0).
            s = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            out = QStringLiteral("numeric(%1,%2)").arg(m.captured(1)).arg(s);
        }
    } else if (const auto t = text.match(type); t.hasMatch()) {
        // A BYTE or CHAR length qualifier is dropped: VARCHAR2(60 BYTE) becomes varchar(60), which
        // the server counts in characters.
        out = QStringLiteral("%1(%2)").arg(t.captured(1).toUpper() == QLatin1String("CHAR") ? QStringLiteral("char")
                                                                                           : QStringLiteral("varchar"),
                                           t.captured(2));
    } else if (type.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
        k = ValueKind::Date;
        // Oracle's DATE carries a time to the second; the server's date type would lose it.
        out = QStringLiteral("timestamp(0) without time zone");
    } else if (type.compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0) {
        k = ValueKind::Blob;
        out = QStringLiteral("bytea");
    } else {
        throw db::DbError(-1, QStringLiteral("No PostgreSQL type for the declared type '%1'").arg(declared));
    }
    if (kind)
        *kind = k;
    if (scale)
        *scale = s;
    return out;
}

QPair<QString, QString> serverName(const QString& sqliteName)
{
    // The first "__" splits and later ones stay in the table's name: a__b__c gives a and b__c. A
    // name that begins with "__" has no schema part and goes to est03 whole.
    const int split = int(sqliteName.indexOf(QLatin1String("__")));
    if (split <= 0)
        return {QStringLiteral("est03"), sqliteName};
    return {sqliteName.left(split), sqliteName.mid(split + 2)};
}

QString mapNames(const QString& sql)
{
    // The first group is lazy, so a__b__c becomes a.b__c, split where serverName splits it. Only
    // lower-case names match, and a name without "__" stays unqualified.
    static const QRegularExpression qualified(QStringLiteral("\\b([a-z][a-z0-9_]*?)__([a-z][a-z0-9_]*)\\b"));
    QString out = sql;
    out.replace(qualified, QStringLiteral("\\1.\\2"));
    return out;
}

namespace {

bool carriedOver(const QString& name)
{
    return !name.startsWith(QLatin1String("sqlite_")) && name != QLatin1String("all_tab_columns")
        && name != QLatin1String("dual");
}

QList<QStringList> uniqueKeysOf(sqlite3* db, const QString& table)
{
    QList<QStringList> keys;
    Statement list(db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'u' ORDER BY seq"));
    list.bind(1, table);
    while (list.step()) {
        QStringList columns;
        Statement info(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        info.bind(1, list.text(0));
        while (info.step())
            columns << info.text(0);
        keys << columns;
    }
    return keys;
}

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(-1, QStringLiteral("Missing embedded script %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

QList<TableDef> readTables(sqlite3* db)
{
    QList<TableDef> tables;
    Statement list(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    while (list.step()) {
        const QString name = list.text(0);
        if (!carriedOver(name))
            continue;
        TableDef table;
        table.sqliteName = name;
        std::tie(table.schema, table.name) = serverName(name);
        QList<QPair<int, QString>> key;
        // pk is the column's place in the primary key, counted from 1, and 0 for a column outside
        // it.
        Statement info(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"));
        info.bind(1, name);
        while (info.step()) {
            ColumnDef column;
            column.name = info.text(0);
            // One column of an unknown type throws and ends the whole read, so no table is carried
            // over with a column missing.
            column.serverType = serverType(info.text(1), &column.kind, &column.scale);
            column.notNull = info.integer(2) != 0;
            column.defaultValue = info.isNull(3) ? QString() : info.text(3);
            if (info.integer(4) > 0)
                key.append({int(info.integer(4)), column.name});
            table.columns << column;
        }
        // Puts the key in its declared order, not the table's: with columns a, b and PRIMARY KEY
        // (b, a) the pairs are (2, a) and (1, b), sorted to b, a.
        std::sort(key.begin(), key.end());
        for (const auto& k : key)
            table.primaryKey << k.second;
        table.uniqueKeys = uniqueKeysOf(db, name);
        tables << table;
    }
    return tables;
}

QStringList schemasOf(const QList<TableDef>& tables)
{
    // est03 is needed even without a table of its own, since the server routines are created
    // there.
    QSet<QString> names{QStringLiteral("est03")};
    for (const TableDef& t : tables)
        names.insert(t.schema);
    QStringList out(names.begin(), names.end());
    // A QSet has no fixed order; sorting makes each run create the schemas alike.
    out.sort();
    return out;
}

QString createTableSql(const TableDef& table)
{
    QStringList columns;
    for (const ColumnDef& c : table.columns) {
        QString line = c.name + u' ' + c.serverType;
        // The default goes over word for word, so its SQL must be valid in both databases.
        if (!c.defaultValue.isEmpty())
            line += QStringLiteral(" DEFAULT ") + c.defaultValue;
        if (c.notNull)
            line += QStringLiteral(" NOT NULL");
        columns << line;
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n);\n").arg(table.qualified(), columns.join(QStringLiteral(",\n  ")));
}

QString addKeysSql(const TableDef& table)
{
    QStringList clauses;
    if (!table.primaryKey.isEmpty())
        clauses << QStringLiteral("ADD PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    for (const QStringList& unique : table.uniqueKeys)
        clauses << QStringLiteral("ADD UNIQUE (%1)").arg(unique.join(QStringLiteral(", ")));
    // A table without keys adds nothing, so the caller can join the results unchecked.
    if (clauses.isEmpty())
        return {};
    return QStringLiteral("ALTER TABLE %1 %2;\n").arg(table.qualified(), clauses.join(QStringLiteral(", ")));
}

QStringList createViewSql(sqlite3* db)
{
    QStringList out;
    // SQLite keeps the CREATE VIEW text as it was written, and only its names are changed here:
    // the rest of the view has to be SQL that both databases accept.
    Statement list(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'view' ORDER BY name"));
    while (list.step())
        out << mapNames(list.text(0));
    return out;
}

QString createIndexSql() { return mapNames(resourceText(QStringLiteral(":/hostdb/sql/indexes.sql"))); }

} // namespace hostdb::pg
