// The sorting a consult window puts at the end of its statement when a grid
// column's title is clicked, after the search markers of the statement.
#pragma once

#include <QStringList>

namespace forms {


inline constexpr const char* kClausulaWhere = "/* Clausula WHERE */";
inline constexpr const char* kClausulaOrderBy = "/* Clausula ORDER BY */";

// The statement lines sorted by fieldName: everything from the last ORDER BY
// marker on is replaced; a text without one gets the WHERE marker first.
QStringList sortedByField(QStringList lines, const QString& fieldName);

} // namespace forms
