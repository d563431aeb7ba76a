// Schema scripts come from the embedded sql/ resources; the conversion
// triggers and all_tab_columns are derived from the declarations, so they
// follow any column added to the scripts.
#include "hostdb/Schema.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QRegularExpression>

namespace hostdb {

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(0, QStringLiteral("Missing embedded script %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

bool isNumberType(const QString& declared) { return declared.toUpper().startsWith(QLatin1String("NUMBER")); }
bool isDateType(const QString& declared) { return declared.toUpper() == QLatin1String("DATE"); }

// Tables of the stand-in's own bookkeeping, which never receive NLS text.
bool isOwnTable(const QString& name)
{
    return name == QLatin1String("host_setting") || name == QLatin1String("all_tab_columns")
        || name == QLatin1String("dual") || name.startsWith(QLatin1String("sqlite_"));
}

// SQLite cannot change NEW in a BEFORE trigger, so the row is inserted as
// given and then rewritten when a NUMBER or DATE column received text.
// Numeric-affinity columns already hold as numbers any text in the plain
// '.' form; what is left as text is in the session's form, or invalid.
QString conversionTriggers(const QString& table, const QList<QPair<QString, bool>>& columns)
{
    QStringList when, sets, names;
    for (const auto& [column, isDate] : columns) {
        when << QStringLiteral("typeof(NEW.%1) = 'text'").arg(column);
        sets << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'text' THEN %2(%1) ELSE %1 END")
                    .arg(column, isDate ? QStringLiteral("host_to_date") : QStringLiteral("host_to_number"));
        names << column;
    }
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END;")
                             .arg(table, sets.join(QStringLiteral(", ")));
    const QString condition = when.join(QStringLiteral(" OR "));
    return QStringLiteral("CREATE TRIGGER tc_%1_ins AFTER INSERT ON %1 WHEN %2 %3\n"
                          "CREATE TRIGGER tc_%1_upd AFTER UPDATE OF %4 ON %1 WHEN %2 %3\n")
        .arg(table, condition, body, names.join(QStringLiteral(", ")));
}

// NUMBER(p[, s]) and VARCHAR2(n) hold what Oracle would hold: a number is
// rounded to its scale, and one with more integer digits than the
// precision leaves (ORA-01438), as does a text longer than its column
// (ORA-12899). Lengths count characters. Checks come before the row is
// written; rounding after it, as the conversion of text does, so a number
// that arrived as text is rounded too.
QString constraintTriggers(const QString& table, const QList<QPair<QString, QString>>& columns)
{
    static const QRegularExpression number(QStringLiteral("^NUMBER\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression text(QStringLiteral("^VARCHAR2\\s*\\(\\s*(\\d+)\\s*(?:BYTE|CHAR)?\\s*\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString shown = table.toUpper().replace(QStringLiteral("__"), QStringLiteral("\".\""));
    QStringList checks, checked, rounds, roundWhen, rounded;
    for (const auto& [column, declared] : columns) {
        const QString type = declared.trimmed();
        if (const auto m = number.match(type); m.hasMatch()) {
            const int precision = m.captured(1).toInt();
            const int scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            checks << QStringLiteral("SELECT RAISE(ABORT, 'ORA-01438: value larger than specified precision allowed for this column "
                                     "(\"%1\".\"%2\")') WHERE typeof(NEW.%3) IN ('integer', 'real') AND abs(round(NEW.%3, %4)) >= 1e%5;")
                          .arg(shown, column.toUpper(), column).arg(scale).arg(precision - scale);
            checked << column;
            roundWhen << QStringLiteral("(typeof(NEW.%1) = 'real' AND NEW.%1 <> round(NEW.%1, %2))").arg(column).arg(scale);
            rounds << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'real' THEN round(%1, %2) ELSE %1 END").arg(column).arg(scale);
            rounded << column;
        } else if (const auto t = text.match(type); t.hasMatch()) {
            const int length = t.captured(1).toInt();
            checks << QStringLiteral("SELECT RAISE(ABORT, 'ORA-12899: value too large for column \"%1\".\"%2\" (maximum: %3)') "
                                     "WHERE length(NEW.%4) > %3;")
                          .arg(shown, column.toUpper()).arg(length).arg(column);
            checked << column;
        }
    }
    QString out;
    if (!checks.isEmpty()) {
        const QString body = QStringLiteral("BEGIN %1 END;").arg(checks.join(u' '));
        out += QStringLiteral("CREATE TRIGGER tk_%1_ins BEFORE INSERT ON %1 %2\n"
                              "CREATE TRIGGER tk_%1_upd BEFORE UPDATE OF %3 ON %1 %2\n")
                   .arg(table, body, checked.join(QStringLiteral(", ")));
    }
    if (!rounds.isEmpty()) {
        const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END;").arg(table, rounds.join(QStringLiteral(", ")));
        out += QStringLiteral("CREATE TRIGGER tr_%1_ins AFTER INSERT ON %1 WHEN %2 %3\n"
                              "CREATE TRIGGER tr_%1_upd AFTER UPDATE OF %4 ON %1 WHEN %2 %3\n")
                   .arg(table, roundWhen.join(QStringLiteral(" OR ")), body, rounded.join(QStringLiteral(", ")));
    }
    return out;
}

QList<QPair<QString, QString>> columnsOf(sqlite3* db, const QString& table)
{
    QList<QPair<QString, QString>> out;
    Statement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    info.bind(1, table);
    while (info.step())
        out.append({info.text(0), info.text(1)});
    return out;
}

} // namespace

void createSchema(sqlite3* db)
{
    Transaction tx(db);
    execScript(db, resourceText(QStringLiteral(":/hostdb/sql/schema.sql")));
    tx.commit();
}

namespace {
const char* const kSessionTables[] = {"vorna__clausula_in"};
} // namespace

void createSessionTables(sqlite3* db)
{
    for (const char* name : kSessionTables) {
        const QString table = QString::fromLatin1(name);
        Statement shared(db, QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?"));
        shared.bind(1, table);
        if (!shared.step())
            continue;
        Statement own(db, QStringLiteral("SELECT 1 FROM temp.sqlite_schema WHERE type = 'table' AND name = ?"));
        own.bind(1, table);
        if (own.step())
            continue;
        QString create = shared.text(0);
        create.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+TABLE"), QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("CREATE TEMP TABLE"));
        QList<QPair<QString, bool>> converted;
        for (const auto& [column, type] : columnsOf(db, table))
            if (isNumberType(type) || isDateType(type))
                converted.append({column, isDateType(type)});
        QString triggers = conversionTriggers(table, converted);
        triggers.replace(QStringLiteral("CREATE TRIGGER tc_"), QStringLiteral("CREATE TEMP TRIGGER ts_"));
        execScript(db, create + QStringLiteral(";\n")
                           + QStringLiteral("CREATE INDEX temp.ix_%1_session ON %1 (chave);\n").arg(table) + triggers);
    }
}

QStringList convertedTables(sqlite3* db)
{
    QStringList tables;
    Statement list(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    while (list.step()) {
        const QString name = list.text(0);
        if (!isOwnTable(name))
            tables << name;
    }
    return tables;
}

void finishSchema(sqlite3* db)
{
    Transaction tx(db);
    execScript(db, resourceText(QStringLiteral(":/hostdb/sql/indexes.sql")));

    QString triggers;
    for (const QString& table : convertedTables(db)) {
        QList<QPair<QString, bool>> converted;
        const auto columns = columnsOf(db, table);
        for (const auto& [column, type] : columns) {
            if (isNumberType(type) || isDateType(type))
                converted.append({column, isDateType(type)});
        }
        if (!converted.isEmpty())
            triggers += conversionTriggers(table, converted);
        triggers += constraintTriggers(table, columns);
    }
    execScript(db, triggers);

    // Every column of every table and view, under its declared type; a view
    // column without one is an error of the schema scripts.
    execScript(db, QStringLiteral(
        "DELETE FROM all_tab_columns;"
        "INSERT INTO all_tab_columns (table_name, column_name, data_type) "
        "SELECT upper(m.name), upper(p.name), upper(p.type) "
        "FROM sqlite_schema m, pragma_table_info(m.name) p "
        "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%';"));
    Statement untyped(db, QStringLiteral(
        "SELECT table_name || '.' || column_name FROM all_tab_columns WHERE data_type IS NULL OR data_type = ''"));
    if (untyped.step())
        throw db::DbError(0, QStringLiteral("Column without a declared type: %1").arg(untyped.text(0)));
    // Full statistics for the planner: a sample stops counting at its limit,
    // so every value of a million labels looked as rare as a key and the
    // planner dropped the selective indexes for worse ones.
    execScript(db, QStringLiteral("PRAGMA analysis_limit = 0; ANALYZE;"));
    tx.commit();
}

} // namespace hostdb
