// Two results compared row by row as the stock benchmarks print them: cells
// joined by '|', texts quoted, numbers to ten significant digits. A sum taken
// in another order may differ in its last bits and so, now and then, in the
// tenth digit; two numbers that close are the same value.
#pragma once

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace benchstock {

inline bool sameCell(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    return aNumber && bNumber && std::abs(x - y) <= 1e-9 * std::max(std::abs(x), std::abs(y));
}

inline bool sameRow(const QString& a, const QString& b)
{
    const QStringList x = a.split(u'|'), y = b.split(u'|');
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (!sameCell(x[i], y[i]))
            return false;
    return true;
}

inline bool sameRows(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameRow(a[i], b[i]))
            return false;
    return true;
}

} // namespace benchstock
