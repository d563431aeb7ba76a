// The stock report's statements: designed Oracle texts kept as .sql files
// under sql/, embedded at build time and found by the statement's name.
#pragma once

#include <QString>
#include <QStringList>

namespace stock {

// The designed text of a statement ("Q_Contrato"); throws for an unknown name.
QString statementText(const QString& name);
// Every statement the catalogue holds, sorted by name.
QStringList statementNames();

} // namespace stock
