#include "reports/stock/core/FieldText.h"

#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <cmath>

namespace stock {

qint64 integerOf(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return v;
}

std::optional<double> numberIfAny(const QString& text)
{
    const QString t = text.trimmed();
    // Grouping separators are refused: "1,000" is no number in either sense.
    QLocale user = db::FormatSettings::current().locale;
    user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale c = QLocale::c();
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = user.toDouble(t, &ok);
    if (!ok)
        v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double numberOf(const QString& text)
{
    if (const auto v = numberIfAny(text))
        return *v;
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
}

db::Value codeValue(const Code& code) { return db::Value::fromFloat(double(code.value())); }

db::Value dateValue(const std::optional<QDate>& date)
{
    return date && date->isValid() ? db::Value::fromDate(*date) : db::Value();
}

db::Value periodEndValue(const std::optional<QDate>& date)
{
    if (!date || !date->isValid())
        return db::Value();
    const double nextDay = db::dayNumberFromDate(date->addDays(1));
    return db::Value::fromDateTime(std::nextafter(nextDay, 0.0));
}

db::Value productCodeValue(db::Database& database, const Code& typed)
{
    const qint64 code = typed.value();
    if (code == 0)
        return db::Value::fromFloat(0);
    if (std::abs(code) > qint64(1e15))
        return db::Value::fromFloat(double(code));
    db::Query q(&database);
    q.setText(QStringLiteral("SELECT CODIGO_PRODUTO FROM VORNA_VEN.PRODUTO "
                             "WHERE LTRIM(CODIGO_PRODUTO, '0') = :CODIGO ORDER BY CODIGO_PRODUTO"));
    q.setString(QStringLiteral("CODIGO"), QString::number(code));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString stored = q.field(0).value().toText();
        const auto storedNumber = numberIfAny(stored);
        if (storedNumber && *storedNumber == double(code))
            return db::Value::fromText(stored);
    }
    return db::Value::fromFloat(double(code));
}

} // namespace stock
