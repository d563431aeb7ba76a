// The rows of an open query, kept column-interleaved in one flat array of
// small cells; text and blobs live in one shared arena. This keeps a buffered
// row at a few dozen bytes and avoids an allocation per value.
#pragma once

#include "Value.h"

#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace db {

class RowBuffer {
public:
    void reset(int columns);
    int columns() const { return columns_; }
    int rows() const { return columns_ ? static_cast<int>(cells_.size() / columns_) : 0; }

    // Appends a row of nulls and returns its index.
    int appendRow();

    void setNull(int row, int col);
    void setInteger(int row, int col, qint64 v);
    void setFloat(int row, int col, double v);
    void setText(int row, int col, const char* utf8, qsizetype size);
    void setBytes(int row, int col, const void* data, qsizetype size);
    void set(int row, int col, const Value& v);

    bool isNull(int row, int col) const { return cell(row, col).kind == Kind::Null; }
    // The value as stored, read as the field type says (dates are numbers).
    Value value(int row, int col, FieldType type) const;
    // The first storage kind met in a column, for columns of unknown type.
    FieldType storedType(int col) const;

    std::size_t memoryUsed() const;

private:
    enum class Kind : std::uint8_t { Null, Integer, Float, Text, Blob };
    struct Cell {
        union {
            qint64 integer;
            double real;
            std::uint64_t offset;
        };
        std::uint32_t size;
        Kind kind;
    };
    const Cell& cell(int row, int col) const { return cells_[std::size_t(row) * columns_ + col]; }
    Cell& cell(int row, int col) { return cells_[std::size_t(row) * columns_ + col]; }
    QByteArrayView bytes(const Cell& c) const { return QByteArrayView(arena_.data() + c.offset, c.size); }
    void store(Cell& c, Kind kind, const void* data, qsizetype size);

    int columns_ = 0;
    std::vector<Cell> cells_;
    std::vector<char> arena_;
};

} // namespace db
