#include "RowBuffer.h"

#include <cstring>

namespace db {

void RowBuffer::reset(int columns)
{
    columns_ = columns;
    cells_.clear();
    arena_.clear();
}

int RowBuffer::appendRow()
{
    const int row = rows();
    Cell empty{};
    empty.kind = Kind::Null;
    cells_.insert(cells_.end(), columns_, empty);
    return row;
}

void RowBuffer::setNull(int row, int col) { cell(row, col).kind = Kind::Null; }

void RowBuffer::setInteger(int row, int col, qint64 v)
{
    Cell& c = cell(row, col);
    c.integer = v;
    c.kind = Kind::Integer;
}

void RowBuffer::setFloat(int row, int col, double v)
{
    Cell& c = cell(row, col);
    c.real = v;
    c.kind = Kind::Float;
}

void RowBuffer::store(Cell& c, Kind kind, const void* data, qsizetype size)
{
    c.offset = arena_.size();
    c.size = static_cast<std::uint32_t>(size);
    c.kind = kind;
    if (size > 0) {
        arena_.resize(arena_.size() + size);
        std::memcpy(arena_.data() + c.offset, data, size);
    }
}

void RowBuffer::setText(int row, int col, const char* utf8, qsizetype size)
{
    store(cell(row, col), Kind::Text, utf8, size);
}

void RowBuffer::setBytes(int row, int col, const void* data, qsizetype size)
{
    store(cell(row, col), Kind::Blob, data, size);
}

void RowBuffer::set(int row, int col, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: setNull(row, col); break;
    case Value::Kind::Integer: setInteger(row, col, v.toInteger()); break;
    case Value::Kind::Float:
    case Value::Kind::Date:
    case Value::Kind::DateTime: setFloat(row, col, v.toFloat()); break;
    case Value::Kind::Text: {
        const QByteArray utf8 = v.toText().toUtf8();
        setText(row, col, utf8.constData(), utf8.size());
        break;
    }
    case Value::Kind::Bytes: {
        const QByteArray b = v.toBytes();
        setBytes(row, col, b.constData(), b.size());
        break;
    }
    }
}

Value RowBuffer::value(int row, int col, FieldType type) const
{
    const Cell& c = cell(row, col);
    Value raw;
    switch (c.kind) {
    case Kind::Null: return {};
    case Kind::Integer: raw = Value::fromInteger(c.integer); break;
    case Kind::Float: raw = Value::fromFloat(c.real); break;
    case Kind::Text: raw = Value::fromText(QString::fromUtf8(bytes(c))); break;
    case Kind::Blob: raw = Value::fromBytes(bytes(c).toByteArray()); break;
    }
    switch (type) {
    case FieldType::Date: return raw.isNumeric() ? Value::fromDate(raw.toFloat()) : raw;
    case FieldType::DateTime: return raw.isNumeric() ? Value::fromDateTime(raw.toFloat()) : raw;
    case FieldType::Float: return c.kind == Kind::Integer ? Value::fromFloat(double(c.integer)) : raw;
    case FieldType::Integer: return c.kind == Kind::Float ? Value::fromInteger(qint64(c.real)) : raw;
    default: return raw;
    }
}

FieldType RowBuffer::storedType(int col) const
{
    for (int r = 0, n = rows(); r < n; ++r) {
        switch (cell(r, col).kind) {
        case Kind::Null: continue;
        case Kind::Integer: return FieldType::Integer;
        case Kind::Float: return FieldType::Float;
        case Kind::Text: return FieldType::Text;
        case Kind::Blob: return FieldType::Blob;
        }
    }
    return FieldType::Text;
}

std::size_t RowBuffer::memoryUsed() const
{
    return cells_.capacity() * sizeof(Cell) + arena_.capacity();
}

} // namespace db
