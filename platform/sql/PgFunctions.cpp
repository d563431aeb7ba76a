// Which server function gives each Oracle built-in its meaning. PostgreSQL
// itself where its meaning is Oracle's (case folding, INITCAP, TRANSLATE,
// MOD, ABS, aggregates), orafce's SUBSTR and INSTR, and the adapter's own
// est03.ora_* where neither agrees with Oracle (pads and REPLACE that hold
// to the longest VARCHAR2, ADD_MONTHS and LAST_DAY that keep the time of
// day, ASCII of the character's bytes).
#include "platform/sql/PgFunctions.h"

#include <QHash>
#include <QString>

namespace sql {

namespace {

const PgFunction kPgFunctions[] = {
    {u"ABS", u"abs", u"n", false},
    {u"ADD_MONTHS", u"est03.ora_add_months", u"dn", false},
    {u"AVG", u"avg", u"n", false},
    {u"ASCII", u"est03.ora_ascii", u"t", false},
    {u"CAST", u"", u"a", false},
    {u"CEIL", u"ceil", u"n", false},
    {u"CHR", u"chr", u"i", false},
    {u"CONCAT", u"", u"a", false},
    {u"COALESCE", u"coalesce", u"a", false},
    {u"COUNT", u"count", u"a", false},
    {u"DECODE", u"", u"a", false},
    {u"DENSE_RANK", u"dense_rank", u"a", false},
    {u"EXTRACT", u"", u"a", false},
    {u"FLOOR", u"floor", u"n", false},
    {u"GREATEST", u"", u"a", false},
    {u"INITCAP", u"initcap", u"t", false},
    {u"INSTR", u"oracle.instr", u"tti", false},
    {u"LAST_DAY", u"est03.ora_last_day", u"d", false},
    {u"LEAST", u"", u"a", false},
    {u"LENGTH", u"length", u"t", false},
    {u"LISTAGG", u"", u"a", false},
    {u"LOWER", u"lower", u"t", false},
    {u"LPAD", u"est03.ora_lpad", u"tnt", false},
    {u"LTRIM", u"ltrim", u"t", true},
    {u"MAX", u"max", u"a", false},
    {u"MIN", u"min", u"a", false},
    {u"MOD", u"mod", u"n", false},
    {u"MONTHS_BETWEEN", u"est03.ora_months_between", u"d", false},
    {u"NVL", u"", u"a", false},
    {u"NVL2", u"", u"a", false},
    {u"RANK", u"rank", u"a", false},
    {u"REPLACE", u"est03.ora_replace", u"t", false},
    {u"ROUND", u"", u"a", false},
    {u"ROW_NUMBER", u"row_number", u"a", false},
    {u"RPAD", u"est03.ora_rpad", u"tnt", false},
    {u"RTRIM", u"rtrim", u"t", true},
    {u"SUBSTR", u"oracle.substr", u"ti", true},
    {u"SUM", u"sum", u"n", false},
    {u"TO_CHAR", u"", u"a", false},
    {u"TO_DATE", u"est03.ora_to_date", u"t", false},
    {u"TO_NUMBER", u"est03.ora_num", u"a", false},
    {u"TRANSLATE", u"translate", u"t", true},
    {u"TRIM", u"", u"t", false},
    {u"TRUNC", u"", u"a", false},
    {u"UPPER", u"upper", u"t", false},
};

} // namespace

const PgFunction* findPgFunction(QStringView oracleName)
{
    static const QHash<QString, const PgFunction*> index = [] {
        QHash<QString, const PgFunction*> h;
        for (const PgFunction& f : kPgFunctions)
            h.insert(QString::fromUtf16(f.oracle), &f);
        return h;
    }();
    return index.value(oracleName.toString(), nullptr);
}

} // namespace sql
