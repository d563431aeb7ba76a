#include "platform/db/Field.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

namespace db {

QString Field::name() const { return query_->columnName(index_); }
FieldType Field::type() const { return query_->columnType(index_); }
Value Field::value() const { return query_->currentValue(index_); }

QString Field::asString() const
{
    switch (type()) {
    case FieldType::Date:
    case FieldType::DateTime: {
        const Value v = value();
        return v.isNull() || !v.isNumeric() ? v.toText() : displayText();
    }
    default: return query_->currentText(index_);
    }
}

double Field::asFloat() const { return query_->currentFloat(index_); }
qint64 Field::asInteger() const { return query_->currentInteger(index_); }

QDateTime Field::asDateTime() const
{
    const Value v = value();
    return v.isNull() ? QDateTime() : dateTimeFromDayNumber(v.toDayNumber());
}

double Field::asDayNumber() const { return value().toDayNumber(); }
QByteArray Field::asBytes() const { return value().toBytes(); }

QString Field::displayText() const
{
    const Value v = value();
    if (v.isNull())
        return {};
    const FormatSettings& fmt = FormatSettings::current();
    switch (v.kind()) {
    case Value::Kind::Float: return fmt.formatFloat(v.toFloat());
    case Value::Kind::Integer: return QString::number(v.toInteger());
    case Value::Kind::Date: return fmt.formatDate(v.toFloat());
    case Value::Kind::DateTime: return fmt.formatDateTime(v.toFloat());
    case Value::Kind::Bytes: return QStringLiteral("(BLOB)");
    default: return v.toText();
    }
}

void Field::setValue(const Value& v) { query_->setFieldValue(index_, v); }

} // namespace db
