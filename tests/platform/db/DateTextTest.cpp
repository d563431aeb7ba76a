// A DATE is shown from its day number alone: the calendar day and the time
// of day it holds, whatever the machine's time zone does on that day. The
// text is the one the local-time QDateTime path gave, where that path gives
// a valid value, and a fixed table pins the edges.
#include "platform/db/FormatSettings.h"
#include "platform/db/Value.h"
#include "tests/platform/db/SaoPauloZone.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

double dayNumber(const QDate& d, const QTime& t = QTime(0, 0))
{
    return db::dayNumberFromDate(d) + t.msecsSinceStartOfDay() / 86400000.0;
}

// The earlier path: a local-time QDateTime per value.
QString localDateTimeText(const db::FormatSettings& f, double day)
{
    const QDateTime dt = db::dateTimeFromDayNumber(day);
    QString text = dt.date().toString(f.shortDateFormat);
    if (dt.time() != QTime(0, 0))
        text += u' ' + dt.time().toString(f.longTimeFormat);
    return text;
}

TEST(DateText, DayNumbersShowTheirOwnDayAndTime)
{
    const SaoPauloZone zone;
    db::FormatSettings f;
    f.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    f.longTimeFormat = QStringLiteral("hh:mm:ss");
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid())
        << "the zone is not in force: the skipped midnight would go untested";

    const struct {
        double day;
        const char* date;
        const char* dateTime;
    } cases[] = {
        {0, "30/12/1899", "30/12/1899"},
        {-1.25, "28/12/1899", "28/12/1899 18:00:00"},
        {dayNumber({1900, 3, 1}, {6, 0}), "01/03/1900", "01/03/1900 06:00:00"},
        {dayNumber({1969, 12, 31}, {23, 59, 59}), "31/12/1969", "31/12/1969 23:59:59"},
        {dayNumber({1970, 1, 1}), "01/01/1970", "01/01/1970"},
        {dayNumber({2038, 1, 19}, {3, 14, 8}), "19/01/2038", "19/01/2038 03:14:08"},
        {dayNumber({2040, 2, 29}, {12, 0}), "29/02/2040", "29/02/2040 12:00:00"},
        {dayNumber({9999, 12, 31}, {23, 59, 59}), "31/12/9999", "31/12/9999 23:59:59"},
        // Within half a millisecond of midnight: the next day, at midnight.
        {dayNumber({2024, 3, 1}) - 0.0004 / 86400.0, "01/03/2024", "01/03/2024"},
        {std::nextafter(dayNumber({2024, 3, 1}), 0.0), "01/03/2024", "01/03/2024"},
        {dayNumber({2024, 3, 1}) - 0.6 / 86400.0, "29/02/2024", "29/02/2024 23:59:59"},
        {dayNumber({2024, 3, 1}, {0, 0, 1}) - 0.0004 / 86400.0, "01/03/2024", "01/03/2024 00:00:01"},
        // Sao Paulo skipped 04/11/2018 00:00-01:00 and went back an hour at
        // 17/02/2019 00:00.
        {dayNumber({2018, 11, 4}), "04/11/2018", "04/11/2018"},
        {dayNumber({2018, 11, 4}, {0, 30}), "04/11/2018", "04/11/2018 00:30:00"},
        {dayNumber({2018, 11, 4}, {1, 0}), "04/11/2018", "04/11/2018 01:00:00"},
        {dayNumber({2019, 2, 16}, {23, 30}), "16/02/2019", "16/02/2019 23:30:00"},
        {dayNumber({2019, 2, 17}), "17/02/2019", "17/02/2019"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateTime);
        EXPECT_EQ(f.formatDate(c.day), QLatin1String(c.date));
        EXPECT_EQ(f.formatDateTime(c.day), QLatin1String(c.dateTime));
        EXPECT_EQ(f.formatDateTime(c.day), localDateTimeText(f, c.day));
    }

    // Every minute of the two change days and their neighbours, and a
    // spread of days a century either side of now.
    for (const QDate& d : {QDate(2018, 11, 3), QDate(2018, 11, 4), QDate(2019, 2, 16), QDate(2019, 2, 17)}) {
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const double day = dayNumber(d) + minute / 1440.0;
            ASSERT_EQ(f.formatDateTime(day), localDateTimeText(f, day)) << day;
        }
    }
    for (double day = -40000.5; day < 80000; day += 97.3125)
        ASSERT_EQ(f.formatDateTime(day), localDateTimeText(f, day)) << day;
}

} // namespace
