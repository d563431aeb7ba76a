// What the command-line tool reads: statements split out of a script, and
// parameter values given as NAME=VALUE.
#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace hostdb {

// A ";" outside text, quoted names and comments ends a statement, several
// may share a line; so does a line holding only "/". An Oracle block that
// starts with BEGIN or DECLARE runs to its "END;" line, and an SQLite
// CREATE to where SQLite says it is complete. Oracle statements lose their
// closing ";", blocks keep it; a part with only comments is no statement.
QStringList splitStatements(const QString& script, bool sqlite);

// A block (BEGIN or DECLARE) or a SET ROLE: Oracle text that calls and
// returns no rows.
bool isCallStatement(const QString& statement);

struct BindArgument {
    QString name;    // upper case, without the colon
    db::Value value;
};

// "NAME=VALUE": a number when VALUE reads as one, a date for yyyy-mm-dd
// [hh:mm[:ss]], text otherwise; "NAME:text=", "NAME:number=", "NAME:date="
// force the type; an empty value is null. Null for a malformed argument,
// with what is wrong with it in *problem when given.
std::optional<BindArgument> parseBindArgument(const QString& argument, QString* problem = nullptr);

// One value as a TSV cell: null empty, dates in the given Oracle date mask
// (the session's) or, without one, as yyyy-MM-dd[ HH:mm:ss]; numbers with
// the given decimal character (the session's); tabs, line breaks and
// backslashes escaped.
QString tsvCell(const db::Value& value, bool isDate, const QString& dateMask = {}, QChar decimal = u'.');

} // namespace hostdb
