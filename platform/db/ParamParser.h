// Finds the named parameters of a statement text the way the old desktop
// database engine did: ":NAME" outside quoted strings (inside comments too)
// is a parameter, "::" is a literal colon. The statement handed to the
// backend spells every parameter as ":NAME" in upper case.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

struct ParsedStatement {
    QStringList names;   // distinct, upper case, in order of first occurrence
    QString text;        // parameters as ":NAME", "::" turned into ":"
};

ParsedStatement parseParameters(const QString& text);

} // namespace db
