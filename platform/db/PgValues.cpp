#include "platform/db/PgValues.h"
#include "platform/db/RowBuffer.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace db {

namespace {

// Type oids of the built-in types (pg_type.h).
enum : PgOid {
    kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
    kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042,
    kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

bool parseInt(const char*& p, const char* end, int digits, int* out)
{
    int v = 0;
    const char* start = p;
    while (p < end && *p >= '0' && *p <= '9' && (digits == 0 || p - start < digits))
        v = v * 10 + (*p++ - '0');
    *out = v;
    return p > start;
}

void copyNumeric(RowBuffer& rows, int row, int col, const char* text, int length)
{
    const char* end = text + length;
    const char* dot = std::find(text, end, '.');
    // A whole value, "12" or "12.000", is an integer as SQLite stores it.
    if (std::all_of(dot == end ? end : dot + 1, end, [](char c) { return c == '0'; })) {
        qint64 v = 0;
        const auto [ptr, ec] = std::from_chars(text, dot, v);
        if (ec == std::errc() && ptr == dot) {
            rows.setInteger(row, col, v);
            return;
        }
    }
    double d = 0;
    const auto [ptr, ec] = std::from_chars(text, end, d);
    if (ec == std::errc() && ptr == end)
        rows.setFloat(row, col, d);
    else if (length == 8 && std::equal(text, end, "Infinity"))
        rows.setFloat(row, col, HUGE_VAL);
    else if (length == 9 && std::equal(text, end, "-Infinity"))
        rows.setFloat(row, col, -HUGE_VAL);
    else if (length == 3 && std::equal(text, end, "NaN"))
        rows.setFloat(row, col, std::nan(""));
    else
        rows.setText(row, col, text, length);
}

// A DATE as the server reads a timestamp without time zone: its calendar day
// and time of day as they are (a local QDateTime would be invalid, and print
// nothing, on a midnight a daylight-saving change skips).
QByteArray timestampText(double dayNumber)
{
    const DayParts day = dayPartsFromDayNumber(dayNumber);
    return (day.date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + day.time.toString(QStringLiteral("HH:mm:ss.zzz")))
        .toLatin1();
}

} // namespace

FieldType pgFieldType(PgOid type)
{
    switch (type) {
    case kBool: case kInt2: case kInt4: case kInt8: case kOid: return FieldType::Integer;
    case kNumeric: case kFloat4: case kFloat8: return FieldType::Float;
    case kText: case kVarchar: case kBpchar: case kName: case kChar: case kUnknown: return FieldType::Text;
    // An Oracle DATE always carries a time of day.
    case kDate: case kTimestamp: case kTimestampTz: return FieldType::DateTime;
    case kBytea: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

bool parsePgTimestamp(const char* text, int length, double* dayNumber)
{
    const char* p = text;
    const char* end = text + length;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!parseInt(p, end, 0, &year) || p == end || *p++ != '-' || !parseInt(p, end, 2, &month)
        || p == end || *p++ != '-' || !parseInt(p, end, 2, &day))
        return false;
    double fraction = 0;
    if (p + 1 < end && *p == ' ' && p[1] >= '0' && p[1] <= '9') {
        ++p;
        if (!parseInt(p, end, 2, &hour) || p == end || *p++ != ':' || !parseInt(p, end, 2, &minute)
            || p == end || *p++ != ':' || !parseInt(p, end, 2, &second))
            return false;
        if (p < end && *p == '.') {
            const char* start = p;
            ++p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            std::from_chars(start, p, fraction);
        }
    }
    // A time zone offset is the session's own: the wall-clock time is kept.
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
        while (p < end && ((*p >= '0' && *p <= '9') || *p == ':'))
            ++p;
    }
    if (end - p == 3 && std::equal(p, end, " BC"))
        year = -year; // QDate has no year 0: 1 BC is -1
    else if (p != end)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    *dayNumber = dayNumberFromDate(date) + (hour * 3600 + minute * 60 + second + fraction) / 86400.0;
    return true;
}

void copyPgValue(RowBuffer& rows, int row, int col, PgOid type, const char* text, int length)
{
    switch (type) {
    case kInt2: case kInt4: case kInt8: case kOid: {
        qint64 v = 0;
        std::from_chars(text, text + length, v);
        rows.setInteger(row, col, v);
        return;
    }
    case kBool: rows.setInteger(row, col, length > 0 && text[0] == 't' ? 1 : 0); return;
    case kNumeric: copyNumeric(rows, row, col, text, length); return;
    case kFloat4: case kFloat8: {
        double d = 0;
        const auto [ptr, ec] = std::from_chars(text, text + length, d);
        if (ec == std::errc())
            rows.setFloat(row, col, d);
        else
            rows.setText(row, col, text, length);
        return;
    }
    case kDate: case kTimestamp: case kTimestampTz: {
        double d = 0;
        if (parsePgTimestamp(text, length, &d))
            rows.setFloat(row, col, d);
        else
            rows.setText(row, col, text, length);
        return;
    }
    case kBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (bytes)
            rows.setBytes(row, col, bytes, qsizetype(size));
        PQfreemem(bytes);
        return;
    }
    default:
        if (length > 0)
            rows.setText(row, col, text, length);
        return;
    }
}

PgParam pgParam(const Value& value)
{
    PgParam p;
    switch (value.kind()) {
    case Value::Kind::Null: return p;
    case Value::Kind::Integer:
        p.type = kInt8;
        p.data = QByteArray::number(value.toInteger());
        break;
    case Value::Kind::Float: {
        p.type = kNumeric;
        const double d = value.toFloat();
        if (std::isnan(d))
            p.data = "NaN";
        else if (std::isinf(d))
            p.data = d > 0 ? "Infinity" : "-Infinity";
        else
            p.data = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case Value::Kind::Date:
    case Value::Kind::DateTime:
        p.type = kTimestamp;
        p.data = timestampText(value.toFloat());
        break;
    case Value::Kind::Text:
        p.data = value.toText().toUtf8();
        if (p.data.isEmpty())
            return p; // an empty text is null
        break;
    case Value::Kind::Bytes:
        p.type = kBytea;
        p.binary = true;
        p.data = value.toBytes();
        break;
    }
    p.isNull = false;
    return p;
}

} // namespace db
