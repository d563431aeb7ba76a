// A typed database value: what a parameter is bound to and what a field of
// a buffered row holds. Dates and date-times are day numbers (days since
// 1899-12-30 00:00, the fraction being the time of day).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace db {

enum class FieldType { Unknown, Text, Integer, Float, Date, DateTime, Blob };

QString fieldTypeName(FieldType type);

class Value {
public:
    enum class Kind { Null, Integer, Float, Date, DateTime, Text, Bytes };

    Value() = default;
    static Value null() { return {}; }
    static Value fromInteger(qint64 v);
    static Value fromFloat(double v);
    static Value fromDate(double dayNumber);
    static Value fromDateTime(double dayNumber);
    static Value fromDate(const QDate& date);
    static Value fromDateTime(const QDateTime& dateTime);
    static Value fromText(const QString& v);
    static Value fromBytes(const QByteArray& v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumeric() const;

    qint64 toInteger() const;      // numbers truncate, text is parsed, null is 0
    double toFloat() const;        // null is 0; text that is no number throws
    QString toText() const;        // plain text, '.' as decimal point
    QByteArray toBytes() const;
    double toDayNumber() const;    // dates as they are, numbers as day numbers

    bool operator==(const Value& other) const;

private:
    Kind kind_ = Kind::Null;
    std::variant<std::monostate, qint64, double, QString, QByteArray> data_;
};

// Day numbers <-> calendar values.
double dayNumberFromDateTime(const QDateTime& dateTime);
double dayNumberFromDate(const QDate& date);
QDateTime dateTimeFromDayNumber(double dayNumber);

// The calendar day and the time of day (to the millisecond) a day number
// stands for, with no time zone: what a DATE shows. Cheaper than a local
// QDateTime, which looks the zone up for every value.
struct DayParts {
    QDate date;
    QTime time;
};
DayParts dayPartsFromDayNumber(double dayNumber);

} // namespace db
