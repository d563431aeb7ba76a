// PostgreSQL statement text: parameters spelled ":NAME" (upper case) become
// "$1", "$2", ... in order of first occurrence. Quoted strings, quoted
// names, comments and dollar-quoted bodies are copied untouched, and "::"
// stays a cast.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {

struct PgStatementText {
    QByteArray sql;      // UTF-8, with $n in place of the names
    QStringList names;   // names[n - 1] is the name of $n
};

PgStatementText numberParameters(const QString& text);

} // namespace db
