#include "platform/db/FormatSettings.h"
#include "platform/db/Value.h"

namespace db {

FormatSettings& FormatSettings::current()
{
    static FormatSettings settings;
    return settings;
}

QString FormatSettings::formatFloat(double v) const
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QString FormatSettings::formatDate(double dayNumber) const
{
    return dateTimeFromDayNumber(dayNumber).date().toString(shortDateFormat);
}

QString FormatSettings::formatDateTime(double dayNumber) const
{
    const QDateTime dt = dateTimeFromDayNumber(dayNumber);
    QString text = dt.date().toString(shortDateFormat);
    if (dt.time() != QTime(0, 0))
        text += u' ' + dt.time().toString(longTimeFormat);
    return text;
}

} // namespace db
