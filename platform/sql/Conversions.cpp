/*
 * Decides from an operand's type and kind which conversion has to be printed around it, and quotes
 * text literals. The tests run in order and the first match wins; Conv::None leaves the operand as
 * it is.
 */
#include "platform/sql/Conversions.h"

namespace sql {

Conv compareConv(const Expr& x, const Expr& other)
{
    if (isNumeric(other.type) && isLoose(x))
        return Conv::Num;
    if (isDate(other.type) && isLoose(x))
        return Conv::Date;
    if (other.type == FieldType::Text && x.kind == ExprKind::Param)
        return Conv::Text;
    return Conv::None;
}

Conv assignConv(const Expr& x, FieldType target, bool datesMeetNumbers)
{
    if (x.kind == ExprKind::Null)
        return Conv::None;
    if (isNumeric(target) && (isLoose(x) || (datesMeetNumbers && isDate(x.type))))
        return Conv::Num;
    if (isDate(target) && (isLoose(x) || (datesMeetNumbers && isNumeric(x.type))))
        return Conv::Date;
    // An Integer going into Text gives Conv::Text; a DateTime does so just when datesMeetNumbers
    // is set.
    if (target == FieldType::Text && (isNumeric(x.type) || (datesMeetNumbers && isDate(x.type)) || x.kind == ExprKind::Param))
        return Conv::Text;
    return Conv::None;
}

QString literal(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

} // namespace sql
