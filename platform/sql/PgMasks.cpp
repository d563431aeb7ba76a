// Rewrites an Oracle date mask element by element.
#include "platform/sql/PgMasks.h"

#include <QStringList>
#include <QStringView>

namespace sql {

namespace {

// A table of mask elements drives two left-to-right scans, both matching against an upper-cased
// copy of the mask. One collects the elements, from which pgReadsDateMask judges whether the mask
// gives a full year and a month; the other, in pgDateMask, builds the server's mask from the
// original text, so that letter case survives. An unknown letter or an unclosed quote gives an
// empty list in the first and the unchanged mask in the second.
struct Element {
    const char* oracle;
    const char* pg; // null: as written (its case tells the case of names)
};

// Longest first: the first that matches is taken.
const Element kElements[] = {
    {"SYYYY", "YYYY"}, {"SSSSS", "SSSS"}, {"MONTH", nullptr}, {"YYYY", nullptr}, {"RRRR", "YYYY"}, {"HH24", nullptr},
    {"HH12", nullptr}, {"A.M.", nullptr}, {"P.M.", nullptr}, {"YYY", nullptr}, {"MON", nullptr}, {"DAY", nullptr},
    {"DDD", nullptr}, {"YY", nullptr}, {"RR", "YY"}, {"MM", nullptr}, {"DY", nullptr}, {"DD", nullptr}, {"WW", nullptr},
    {"IW", nullptr}, {"HH", nullptr}, {"MI", nullptr}, {"SS", nullptr}, {"AM", nullptr}, {"PM", nullptr}, {"FM", nullptr},
    {"FX", nullptr}, {"Y", nullptr}, {"Q", nullptr}, {"D", nullptr}, {"J", nullptr}, {"W", nullptr},
};

} // namespace

namespace {

// The mask's elements, upper case, quoted text left out; empty when it
// holds something that is no element.
QStringList elementsOf(const QString& oracleMask)
{
    const QString up = oracleMask.toUpper();
    QStringList out;
    qsizetype i = 0;
    while (i < up.size()) {
        if (up[i] == u'"') {
            const qsizetype end = up.indexOf(u'"', i + 1);
            if (end < 0)
                return {};
            i = end + 1;
            continue;
        }
        const Element* found = nullptr;
        for (const Element& e : kElements) {
            if (QStringView(up).mid(i).startsWith(QLatin1String(e.oracle))) {
                found = &e;
                break;
            }
        }
        if (!found) {
            // Separators are skipped, but a stray letter or digit empties the list: the T of
            // YYYY-MM-DDTHH24 does.
            if (up[i].isLetterOrNumber())
                return {};
            ++i;
            continue;
        }
        out << QString::fromLatin1(found->oracle);
        i += qsizetype(qstrlen(found->oracle));
    }
    return out;
}

} // namespace

bool pgReadsDateMask(const QString& oracleMask)
{
    const QStringList elements = elementsOf(oracleMask);
    // A Julian day fixes the whole date, so no year or month is needed beside it.
    if (elements.contains(QStringLiteral("J")))
        return true;
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (elements.contains(QLatin1String(n)))
                return true;
        return false;
    };
    // Whole elements are compared, so YYYY does not count as YY: DD/MM/YYYY passes, DD/MM/RR and
    // HH24:MI do not. DDD stands in for the month; an empty list fails.
    return any({"YYYY", "RRRR", "SYYYY"}) && !any({"YYY", "YY", "RR", "Y"}) && any({"MM", "MON", "MONTH", "DDD"});
}

QString pgDateMask(const QString& oracleMask)
{
    const QString up = oracleMask.toUpper();
    QString out;
    bool fill = false;
    qsizetype i = 0;
    while (i < oracleMask.size()) {
        const QChar c = oracleMask[i];
        if (c == u'"') {
            const qsizetype end = oracleMask.indexOf(u'"', i + 1);
            if (end < 0)
                return oracleMask;
            // Copied with its quotes, so letters inside are never taken for elements.
            out += oracleMask.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        const Element* found = nullptr;
        for (const Element& e : kElements) {
            if (QStringView(up).mid(i).startsWith(QLatin1String(e.oracle))) {
                found = &e;
                break;
            }
        }
        if (!found) {
            if (c.isLetterOrNumber() || c == u'\\')
                return oracleMask;
            out += c;
            ++i;
            continue;
        }
        const qsizetype length = qsizetype(qstrlen(found->oracle));
        const QString written = oracleMask.mid(i, length);
        i += length;
        if (qstrcmp(found->oracle, "FM") == 0) {
            // A second FM turns it off again: FMDD/MM becomes FMDD/FMMM, while FMDD FMMM becomes
            // FMDD MM.
            fill = !fill;
            continue;
        }
        if (qstrcmp(found->oracle, "FX") == 0)
            continue;
        if (fill)
            out += QStringLiteral("FM");
        // Mon and MON differ in the name they print, so the written case is kept; the replaced
        // elements are numeric.
        out += found->pg ? QString::fromLatin1(found->pg) : written;
    }
    return out;
}

} // namespace sql
