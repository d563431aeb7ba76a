// Re-sorting a statement by a column title.
#include "forms/base/SortClause.h"

namespace forms {

// Cuts the statement at its last ORDER BY marker and appends the marker with a new clause, so
// repeated clicks replace the sorting instead of piling up.
QStringList sortedByField(QStringList lines, const QString& fieldName)
{
    const QString orderBy = QString::fromLatin1(kClausulaOrderBy);
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(orderBy))
            last = i;
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines << QString::fromLatin1(kClausulaWhere);
    QString quoted = fieldName;
    // Doubled quotes keep the name one identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    lines << orderBy << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return lines;
}

} // namespace forms
