// The PostgreSQL generator. It writes the same tree the SQLite generator
// writes, with Oracle's meanings taken from PostgreSQL itself where they
// agree (outer joins as LEFT JOIN, CASE, coalesce, LIKE that heeds case,
// NULLS FIRST/LAST, WITH, LIMIT), from orafce's schema "oracle" where its
// functions are Oracle's, and from the adapter's est03.ora_* functions
// where neither is: text met by a number becomes a number (ora_num), a
// number or a date becomes text in Oracle's form (ora_text), || treats NULL
// as empty text and holds to 4000 bytes (ora_vc), a scalar sub-query of two
// rows is ORA-01427. A parameter's type is the bound value's, so every
// place whose meaning hangs on a type converts it explicitly.
#include "platform/sql/PgGenerator.h"

#include "platform/sql/PgWriter.h"

namespace sql {

namespace pg {

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// A table reference's object: a WITH entry by its Oracle name, anything
// else as the catalog wrote it (quoted, schema and name).
QString objectName(const TableRef& t)
{
    if (t.sqliteName.isEmpty()) { // not analysed: the name as written
        QStringList parts;
        for (const QString& p : t.name)
            parts << pgIdent(p);
        return parts.join(u'.');
    }
    if (t.name.size() == 1 && t.sqliteName == t.name.first())
        return pgIdent(t.sqliteName);
    return t.sqliteName;
}

// SCHEMA.PACKAGE.ROUTINE is schema.package__routine; SCHEMA.ROUTINE is schema.routine.
QString routineName(const QStringList& parts)
{
    if (parts.size() < 2)
        return pgIdent(parts.join(u'.'));
    QStringList rest;
    for (int i = 1; i < parts.size(); ++i)
        rest << parts[i].toLower();
    return quoted(parts.first().toLower()) + u'.' + quoted(rest.join(QStringLiteral("__")));
}

} // namespace pg

QString pgIdent(const QString& name)
{
    return pg::quoted(name == name.toUpper() ? name.toLower() : name);
}

QStringList generatePostgres(const Statement& statement)
{
    return pg::PgWriter().statement(statement);
}

} // namespace sql
