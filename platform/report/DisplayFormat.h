// Display formats of data texts and calculations, in the designer's syntax:
// numbers as "#,0.000;-#,0.000" (sections for positive, negative and zero;
// "," asks for thousands separators, "." places the decimal point), dates as
// "dd/mm/yyyy hh:nn". Separators and digits come from the module's locale.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace report {

QString formatNumber(double value, const QString& format, const QLocale& locale);
QString formatDateTime(const QDate& date, const QTime& time, const QString& format);
inline QString formatDateTime(const QDateTime& value, const QString& format)
{
    return formatDateTime(value.date(), value.time(), format);
}
// Whether a format is a date format rather than a number format.
bool isDateFormat(const QString& format);

} // namespace report
