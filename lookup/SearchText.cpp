// Building the lookup statements' search conditions and sorting lines.
#include "lookup/SearchText.h"

#include <QRegularExpression>
#include <stdexcept>

namespace lookup {

namespace {
QString param() { return QStringLiteral(":") + QLatin1String(kSearchParam); }
}

QStringList comparisons()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

// Spaces around the typed text are dropped before the pattern is built: " sil " gives %sil% for
// "Contendo", sil% for "Iniciado" and %sil for "Finalizado". An empty text with "Contendo" gives
// %%, which matches any text that is not null.
Comparison Predicado(const QString& operador, const QString& valor)
{
    const QString v = valor.trimmed();
    const QString like = QStringLiteral("LIKE ") + param();
    if (operador == QLatin1String("Contendo"))
        return {like, u'%' + v + u'%'};
    if (operador == QLatin1String("Iniciado"))
        return {like, v + u'%'};
    if (operador == QLatin1String("Finalizado"))
        return {like, u'%' + v};
    static const QStringList plain = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                      QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    // The operator becomes part of the statement's text, so only entries of this fixed list get
    // through.
    if (plain.contains(operador))
        return {operador + u' ' + param(), v};
    throw std::invalid_argument("Unknown search comparison: " + operador.toStdString());
}

Condition searchCondition(const QString& column, CaseOption option, const QString& operador, const QString& valor)
{
    // The name is quoted before a case function is put around it, giving Upper("NOME"); the other
    // way round, the function call would be quoted as a name.
    QString expression = quoteIdentifier(column);
    QString value = valor;
    // The whole text is case-mapped, accented letters too, because the
    // database's Upper and Lower map them: mapping a to z only would miss
    // every accented word.
    switch (option) {
    case CaseOption::Upper:
        expression = QStringLiteral("Upper(%1)").arg(expression);
        value = value.toUpper();
        break;
    case CaseOption::Lower:
        expression = QStringLiteral("Lower(%1)").arg(expression);
        value = value.toLower();
        break;
    // Neither side is mapped, so the comparison keeps the case as stored and as typed.
    case CaseOption::Exact: break;
    }
    const Comparison c = Predicado(operador, value);
    return {QStringLiteral("WHERE ") + expression + u' ' + c.sql, c.value};
}

QString quoteIdentifier(const QString& name)
{
    QString inner = name;
    // A"B becomes "A""B", so a quote inside a name cannot end the identifier early.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QStringList wrapStatement(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM (")};
    // The pair \r\n comes first in the pattern, so a Windows line end does not split twice and
    // leave an empty line. The closing bracket gets its own line, so a trailing -- comment in the
    // caller's text does not swallow it.
    lines += sql.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    lines << QStringLiteral(")") << QLatin1String(kWhereMarker) << QLatin1String(kOrderByMarker);
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

// The search runs backwards because the caller's own statement may contain the same marker; the
// wrapper's markers come after it.
int lastLineWith(const QStringList& lines, const char* marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(QLatin1String(marker)))
            return i;
    return -1;
}

QStringList replaceCondition(QStringList lines, const QString& conditionLine)
{
    int orderBy = lastLineWith(lines, kOrderByMarker);
    if (orderBy < 0) {
        lines << QLatin1String(kOrderByMarker);
        orderBy = int(lines.size()) - 1;
    }
    int where = lastLineWith(lines, kWhereMarker);
    // A missing WHERE marker, or one after the ORDER BY marker, leaves nothing to replace: the
    // erased range is empty and the new lines go just before ORDER BY.
    if (where < 0 || where > orderBy)
        where = orderBy;
    lines.erase(lines.begin() + where, lines.begin() + orderBy);
    // Both inserts use the same index, so the condition goes in first and the marker then pushes
    // it down by one.
    lines.insert(where, conditionLine);
    lines.insert(where, QLatin1String(kWhereMarker));
    return lines;
}

QStringList replaceSorting(QStringList lines, const QString& column)
{
    const int orderBy = lastLineWith(lines, kOrderByMarker);
    // Whatever follows the marker goes too, so a second sorting replaces the first instead of
    // adding to it.
    if (orderBy >= 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    else
        lines << QLatin1String(kWhereMarker);
    lines << QLatin1String(kOrderByMarker) << QStringLiteral("ORDER BY ") + quoteIdentifier(column);
    return lines;
}

} // namespace lookup
