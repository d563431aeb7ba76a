// The value lists on PostgreSQL: "X IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN
// WHERE CHAVE = n)" for a key whose list travels with the statement
// (db::ValueLists::travels) also takes the members of the list the database
// object keeps, as one array the cursor puts in a session setting: "X IN
// (SELECT unnest(CAST(coalesce(current_setting('est03.list_n_numero', true),
// '{}') AS numeric[])) UNION ALL SELECT NUMERO FROM ...)".
// The module writes those keys only on the client, so the table part finds
// nothing there and reading it writes nothing; rows someone put in the
// table still count, as before. IN and NOT IN keep their meaning with NULL
// members. Every other use of the table (other keys, other shapes,
// inserts) reads and writes the table as before.
//
// The walk writes the sub-query itself; the table is marked as it is
// written and the marked sub-queries are replaced once the statement's text
// is whole, so that only the exact shape above is taken.
#include "platform/sql/PgWriter.h"

#include "platform/db/ValueLists.h"

#include <QRegularExpression>

namespace sql::pg {

namespace {

// A control character that no statement of the module holds.
const QString& mark()
{
    static const QString m = QStringLiteral("\x01value_lists\x01");
    return m;
}

bool isValueListTable(const TableRef& t)
{
    return t.name.size() == 2 && t.name[0].compare(u"VORNA", Qt::CaseInsensitive) == 0
        && t.name[1].compare(u"CLAUSULA_IN", Qt::CaseInsensitive) == 0;
}

db::ValueLists::Column listColumn(const QString& name)
{
    if (name == u"numero")
        return db::ValueLists::Column::Numero;
    if (name == u"data")
        return db::ValueLists::Column::Data;
    return db::ValueLists::Column::Caracter;
}

} // namespace

QString PgWriter::tableName(const TableRef& t) const
{
    if (!isValueListTable(t))
        return objectName(t);
    valueListTable_ = objectName(t);
    return mark();
}

void PgWriter::finish()
{
    if (!o_.contains(mark()))
        return;
    static const QRegularExpression read(
        QStringLiteral(" ((?:NOT )?IN) \\((SELECT (?:\"[^\"]+\"\\.)?\"(numero|data|caracter)\"(?: AS \"[^\"]+\")? FROM %1"
                       " AS \"[^\"]+\" WHERE \\((?:\"[^\"]+\"\\.)?\"chave\" = ([0-9]+)\\))\\)")
            .arg(QRegularExpression::escape(mark())));
    QString out;
    qsizetype done = 0;
    for (auto it = read.globalMatch(o_); it.hasNext();) {
        const auto m = it.next();
        const int key = m.captured(4).toInt();
        if (!db::ValueLists::travels(key))
            continue;
        const db::ValueLists::Column column = listColumn(m.captured(3));
        out += QStringView(o_).mid(done, m.capturedStart() - done);
        out += QStringLiteral(" %1 (SELECT unnest(CAST(coalesce(current_setting('%2', true), '{}') AS %3)) UNION ALL %4)")
                   .arg(m.captured(1), db::ValueLists::settingName(key, column), db::ValueLists::arrayType(column),
                        m.captured(2));
        done = m.capturedEnd();
    }
    out += QStringView(o_).mid(done);
    o_ = out.replace(mark(), valueListTable_);
}

} // namespace sql::pg
