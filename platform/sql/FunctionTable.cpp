// The function mapping table. Text functions go to the adapter's own ora_*
// functions because Oracle's differ from SQLite's in ways results show: an
// empty result is NULL, numbers print without a trailing ".0", SUBSTR
// counts position 0 as 1, LPAD takes a number as the pad.
#include "platform/sql/FunctionTable.h"

#include <QHash>

namespace sql {

namespace {

constexpr int kMany = 255;

const FunctionEntry kFunctions[] = {
    {u"ABS", u"abs", 1, 1, ResultType::FirstArg},
    {u"ADD_MONTHS", u"ora_add_months", 2, 2, ResultType::DateTime},
    {u"AVG", u"avg", 1, 1, ResultType::Float, Special::None, true},
    {u"ASCII", u"ora_ascii", 1, 1, ResultType::Float},
    {u"CAST", u"", 1, 3, ResultType::Special, Special::Cast},
    {u"CEIL", u"ora_ceil", 1, 1, ResultType::Float},
    {u"CHR", u"char", 1, 1, ResultType::Text},
    {u"CONCAT", u"ora_concat", 2, 2, ResultType::Text},
    {u"COALESCE", u"coalesce", 2, kMany, ResultType::FirstArg},
    {u"COUNT", u"count", 0, 1, ResultType::Float, Special::None, true},
    {u"DECODE", u"", 3, kMany, ResultType::Special, Special::Decode},
    {u"DENSE_RANK", u"dense_rank", 0, 0, ResultType::Float, Special::None, true, true},
    {u"EXTRACT", u"ora_extract", 1, 1, ResultType::Float, Special::Extract},
    {u"FLOOR", u"ora_floor", 1, 1, ResultType::Float},
    {u"GREATEST", u"max", 1, kMany, ResultType::FirstArg},
    {u"INITCAP", u"ora_initcap", 1, 1, ResultType::Text},
    {u"INSTR", u"ora_instr", 2, 4, ResultType::Float},
    {u"LAST_DAY", u"ora_last_day", 1, 1, ResultType::DateTime},
    {u"LEAST", u"min", 1, kMany, ResultType::FirstArg},
    {u"LENGTH", u"ora_length", 1, 1, ResultType::Float},
    {u"LISTAGG", u"ora_listagg", 1, 2, ResultType::Text, Special::Listagg, true},
    {u"LOWER", u"ora_lower", 1, 1, ResultType::Text},
    {u"LPAD", u"ora_lpad", 2, 3, ResultType::Text},
    {u"LTRIM", u"ora_ltrim", 1, 2, ResultType::Text},
    {u"MAX", u"max", 1, 1, ResultType::FirstArg, Special::None, true},
    {u"MIN", u"min", 1, 1, ResultType::FirstArg, Special::None, true},
    {u"MOD", u"ora_mod", 2, 2, ResultType::Float},
    {u"MONTHS_BETWEEN", u"ora_months_between", 2, 2, ResultType::Float},
    {u"NVL", u"coalesce", 2, 2, ResultType::Special, Special::Nvl},
    {u"NVL2", u"", 3, 3, ResultType::Special, Special::Nvl2},
    {u"RANK", u"rank", 0, 0, ResultType::Float, Special::None, true, true},
    {u"REPLACE", u"ora_replace", 2, 3, ResultType::Text},
    {u"ROUND", u"ora_round", 1, 2, ResultType::Special, Special::Round},
    {u"ROW_NUMBER", u"row_number", 0, 0, ResultType::Float, Special::None, true, true},
    {u"RPAD", u"ora_rpad", 2, 3, ResultType::Text},
    {u"RTRIM", u"ora_rtrim", 1, 2, ResultType::Text},
    {u"SUBSTR", u"ora_substr", 2, 3, ResultType::Text},
    {u"SUM", u"sum", 1, 1, ResultType::Float, Special::None, true},
    {u"TO_CHAR", u"ora_to_char", 1, 2, ResultType::Text, Special::ToChar},
    {u"TO_DATE", u"ora_to_date", 1, 2, ResultType::DateTime},
    {u"TO_NUMBER", u"ora_to_number", 1, 1, ResultType::Float},
    {u"TRANSLATE", u"ora_translate", 3, 3, ResultType::Text},
    {u"TRIM", u"ora_trim", 1, 2, ResultType::Text, Special::Trim},
    {u"TRUNC", u"ora_trunc", 1, 2, ResultType::Special, Special::Trunc},
    {u"UPPER", u"ora_upper", 1, 1, ResultType::Text},
};

} // namespace

const FunctionEntry* findFunction(QStringView oracleName)
{
    static const QHash<QString, const FunctionEntry*> index = [] {
        QHash<QString, const FunctionEntry*> h;
        for (const FunctionEntry& f : kFunctions)
            h.insert(QString::fromUtf16(f.oracle), &f);
        return h;
    }();
    return index.value(oracleName.toString(), nullptr);
}

} // namespace sql
