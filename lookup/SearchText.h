// The statement texts of the lookup dialogs: how a caller's statement is
// wrapped, where the search condition and the sorting line go (after the
// comment markers), and how a typed search becomes a condition whose value
// is always a bound parameter, never part of the text.
#pragma once

#include <QString>
#include <QStringList>

namespace lookup {

inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";
// The parameter that carries the search value in the condition line.
inline constexpr const char* kSearchParam = "PESQUISA_VALOR";

// The comparisons offered, in the order of the newest dialogs.
QStringList comparisons();

// How letter case is treated by a search.
enum class CaseOption { Upper, Lower, Exact };

// The comparison part of a search condition: the operator with the
// parameter, and the value to bind to it (the LIKE pattern for the three
// pattern forms). Percent and underscore typed by the user stay wildcards.
struct Comparison {
    QString sql;   // e.g. "LIKE :PESQUISA_VALOR"
    QString value; // what kSearchParam is bound to
};
// Throws std::invalid_argument for an operator that is not in comparisons().
Comparison Predicado(const QString& operador, const QString& valor);

// "WHERE <column expression> <comparison>", the value case-mapped as the
// column expression is.
struct Condition {
    QString line;
    QString value;
};
Condition searchCondition(const QString& column, CaseOption option, const QString& operador, const QString& valor);

// A name in double quotes, inner double quotes doubled.
QString quoteIdentifier(const QString& name);

// The single-choice layout: the caller's statement wrapped, both markers,
// and the sorting line when orderField is not empty.
QStringList wrapStatement(const QString& sql, const QString& orderField);

// Index of the last line holding marker, or -1.
int lastLineWith(const QStringList& lines, const char* marker);

// Replaces the old WHERE marker and condition by the marker and this line.
QStringList replaceCondition(QStringList lines, const QString& conditionLine);

// Replaces everything from the ORDER BY marker on by the marker and a
// sorting line on this column (a text without markers gets both).
QStringList replaceSorting(QStringList lines, const QString& column);

} // namespace lookup
