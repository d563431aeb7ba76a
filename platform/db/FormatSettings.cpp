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

// A DATE is a calendar day and a time of day as written, in no time zone:
// shown from its parts, without a local QDateTime (which looks the zone up
// for every value, and is not even valid on a midnight that a
// daylight-saving change skips).
QString FormatSettings::formatDate(double dayNumber) const
{
    return dayPartsFromDayNumber(dayNumber).date.toString(shortDateFormat);
}

QString FormatSettings::formatDateTime(double dayNumber) const
{
    const DayParts parts = dayPartsFromDayNumber(dayNumber);
    QString text = parts.date.toString(shortDateFormat);
    if (parts.time != QTime(0, 0))
        text += u' ' + parts.time.toString(longTimeFormat);
    return text;
}

} // namespace db
