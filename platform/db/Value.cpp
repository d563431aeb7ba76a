// Value: the tagged union behind parameters and fields, and the day-number
// arithmetic every date in the embedded database uses.
#include "platform/db/Value.h"
#include "platform/db/DbError.h"

#include <cmath>

namespace db {

namespace {
constexpr qint64 kJulianDayOfDayZero = 2415019; // 1899-12-30
constexpr double kMsPerDay = 86400000.0;
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::DateTime: return QStringLiteral("date-time");
    case FieldType::Blob: return QStringLiteral("blob");
    case FieldType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

// Each factory sets the kind together with the matching alternative of data_. Readers pick the
// std::get type from the kind alone, so a mismatch would throw std::bad_variant_access. Date and
// DateTime share the double alternative with Float.
Value Value::fromInteger(qint64 v) { Value r; r.kind_ = Kind::Integer; r.data_ = v; return r; }
Value Value::fromFloat(double v) { Value r; r.kind_ = Kind::Float; r.data_ = v; return r; }
Value Value::fromDate(double d) { Value r; r.kind_ = Kind::Date; r.data_ = d; return r; }
Value Value::fromDateTime(double d) { Value r; r.kind_ = Kind::DateTime; r.data_ = d; return r; }
Value Value::fromDate(const QDate& date)
{
    // An invalid date becomes null, so no day number is computed from a date without a Julian day.
    return date.isValid() ? fromDate(dayNumberFromDate(date)) : Value();
}
Value Value::fromDateTime(const QDateTime& dt)
{
    return dt.isValid() ? fromDateTime(dayNumberFromDateTime(dt)) : Value();
}
Value Value::fromText(const QString& v) { Value r; r.kind_ = Kind::Text; r.data_ = v; return r; }
Value Value::fromBytes(const QByteArray& v) { Value r; r.kind_ = Kind::Bytes; r.data_ = v; return r; }

bool Value::isNumeric() const
{
    return kind_ == Kind::Integer || kind_ == Kind::Float || kind_ == Kind::Date || kind_ == Kind::DateTime;
}

qint64 Value::toInteger() const
{
    switch (kind_) {
    case Kind::Integer: return std::get<qint64>(data_);
    case Kind::Null: return 0;
    // Truncation goes toward zero: 2.7 gives 2 and -2.7 gives -2. Text takes the same path through
    // a double, so "12.9" gives 12 and text that is no number throws.
    default: return static_cast<qint64>(std::trunc(toFloat()));
    }
}

double Value::toFloat() const
{
    switch (kind_) {
    case Kind::Null: return 0.0;
    case Kind::Integer: return static_cast<double>(std::get<qint64>(data_));
    case Kind::Float:
    case Kind::Date:
    case Kind::DateTime: return std::get<double>(data_);
    case Kind::Text:
    case Kind::Bytes: {
        // Bytes are read as UTF-8 text first. Empty or blank text does not parse and throws,
        // unlike null, which gives 0.
        const QString text = toText().trimmed();
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            throw DbError(0, QStringLiteral("'%1' is not a valid number").arg(text));
        return v;
    }
    }
    return 0.0;
}

QString Value::toText() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Integer: return QString::number(std::get<qint64>(data_));
    case Kind::Float:
    case Kind::Date:
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3". Dates come out as
    // their day number, not as a calendar date.
    case Kind::DateTime: return QString::number(std::get<double>(data_), 'g', 15);
    case Kind::Text: return std::get<QString>(data_);
    case Kind::Bytes: return QString::fromUtf8(std::get<QByteArray>(data_));
    }
    return {};
}

QByteArray Value::toBytes() const
{
    if (kind_ == Kind::Bytes)
        return std::get<QByteArray>(data_);
    return toText().toUtf8();
}

double Value::toDayNumber() const { return toFloat(); }

bool Value::operator==(const Value& other) const
{
    // Kinds must match as well as contents: integer 1 differs from float 1.0, and a Date from a
    // DateTime with the same day number. Two nulls are equal, unlike in SQL.
    return kind_ == other.kind_ && data_ == other.data_;
}

double dayNumberFromDate(const QDate& date)
{
    return static_cast<double>(date.toJulianDay() - kJulianDayOfDayZero);
}

double dayNumberFromDateTime(const QDateTime& dt)
{
    const double ms = dt.time().msecsSinceStartOfDay();
    // The time of day is added even before day zero: 1899-12-29 18:00 is -1 + 0.75 = -0.25.
    return dayNumberFromDate(dt.date()) + ms / kMsPerDay;
}

DayParts dayPartsFromDayNumber(double dayNumber)
{
    // Rounding down rather than toward zero keeps the fraction non-negative: -0.25 splits into day
    // -1 and 0.75, which is 18:00 on 1899-12-29.
    double whole = std::floor(dayNumber);
    // Rounding to the nearest millisecond absorbs the error of the binary fraction. It can reach
    // 86400000, which QTime cannot hold, hence the carry below.
    qint64 ms = std::llround((dayNumber - whole) * kMsPerDay);
    if (ms >= 86400000) { // rounding up to the next midnight
        whole += 1;
        ms = 0;
    }
    return {QDate::fromJulianDay(static_cast<qint64>(whole) + kJulianDayOfDayZero),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

QDateTime dateTimeFromDayNumber(double dayNumber)
{
    const DayParts parts = dayPartsFromDayNumber(dayNumber);
    return QDateTime(parts.date, parts.time);
}

} // namespace db
