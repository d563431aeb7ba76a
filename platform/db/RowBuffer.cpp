/*
 * Stores result rows as fixed-size cells in large blocks, with text and bytes packed into separate
 * blocks that the cells point into. Rows are appended first and their cells then set. Reading
 * turns a cell back into a Value, guided by the column's type, or straight into a number or text.
 * Cells own nothing: their pointers hold only until reset() or clearRows(), which reuse or free
 * the blocks.
 */
#include "platform/db/RowBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace db {

void RowBuffer::BlockFree::operator()(char* p) const { std::free(p); }

RowBuffer::Block RowBuffer::allocateBlock(std::size_t bytes)
{
    constexpr std::size_t kPage = 4096;
    // aligned_alloc wants a multiple of the alignment: 5000 bytes become 8192.
    const std::size_t rounded = (bytes + kPage - 1) / kPage * kPage;
    char* p = static_cast<char*>(std::aligned_alloc(kPage, rounded));
    if (!p)
        throw std::bad_alloc();
    // Only a hint to the kernel, so its result is not looked at; the block works with ordinary
    // pages too.
    madvise(p, rounded, MADV_HUGEPAGE);
    return Block(p);
}

// Empties the buffer for a result of that many columns. With the same column count and at most one
// block of each kind the blocks are kept, which spares a small query the allocation at each
// opening.
void RowBuffer::reset(int columns)
{
    const bool keep = columns == columns_ && cellBlocks_.size() <= 1 && textBlocks_.size() <= 1;
    rows_ = 0;
    bigBlocks_.clear();
    bigTextBytes_ = 0;
    // A full mark when there is no block makes the first store() allocate one.
    textUsed_ = textBlocks_.empty() ? kBlockBytes : 0;
    if (keep)
        return;
    columns_ = columns;
    const std::size_t fit = columns > 0 ? std::max<std::size_t>(1, kBlockBytes / (sizeof(Cell) * columns)) : 1;
    blockShift_ = 0;
    // Finds the largest power of two that fits, so a row number can be split by shift and mask. If
    // 100 rows fit, the shift ends at 6 and a block holds 64. A row wider than a block still gets
    // one row per block.
    while ((std::size_t(2) << blockShift_) <= fit)
        ++blockShift_;
    rowsPerBlock_ = std::size_t(1) << blockShift_;
    blockMask_ = rowsPerBlock_ - 1;
    cellBlocks_.clear();
    textBlocks_.clear();
    textUsed_ = kBlockBytes;
}

void RowBuffer::clearRows()
{
    rows_ = 0;
    // The last block is the one store() fills, so that one is kept. Cell blocks stay as well,
    // which lets a forward-only query run on without new memory for each row.
    if (textBlocks_.size() > 1)
        textBlocks_.erase(textBlocks_.begin(), textBlocks_.end() - 1);
    textUsed_ = textBlocks_.empty() ? kBlockBytes : 0;
    bigBlocks_.clear();
    bigTextBytes_ = 0;
}

int RowBuffer::appendRow()
{
    const int row = rows_++;
    if (columns_ == 0)
        return row;
    if (std::size_t(row) / rowsPerBlock_ >= cellBlocks_.size())
        cellBlocks_.push_back(allocateBlock(cellBlockBytes()));
    // Blocks come uninitialised or hold cells of earlier rows, so each cell is made null before
    // anyone can read it.
    Cell* first = &cell(row, 0);
    for (int c = 0; c < columns_; ++c)
        first[c].kind = Kind::Null;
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

// Copies the data and points the cell at the copy. An empty value keeps its kind with a null
// pointer, so an empty text stays distinct from Null. Replacing a value does not give back the old
// bytes before the next reset() or clearRows().
void RowBuffer::store(Cell& c, Kind kind, const void* data, qsizetype size)
{
    c.kind = kind;
    c.size = static_cast<std::uint32_t>(size);
    c.bytes = nullptr;
    if (size <= 0)
        return;
    const auto n = std::size_t(size);
    char* target;
    if (n > kBlockBytes / 4) {
        // A large value gets a block of its own, apart from the regular
        // ones, so that it is never taken for a block to fill.
        bigBlocks_.push_back(allocateBlock(n));
        target = bigBlocks_.back().get();
        bigTextBytes_ += n;
    } else {
        if (textUsed_ + n > kBlockBytes) {
            textBlocks_.push_back(allocateBlock(kBlockBytes));
            textUsed_ = 0;
        }
        target = textBlocks_.back().get() + textUsed_;
        textUsed_ += n;
    }
    std::memcpy(target, data, n);
    c.bytes = target;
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
    // Dates are kept as plain day numbers; value() makes them dates again from the column's type.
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
    case Kind::Text: raw = Value::fromText(QString::fromUtf8(c.bytes, c.size)); break;
    case Kind::Blob: raw = Value::fromBytes(QByteArray(c.bytes, c.size)); break;
    }
    // The type adjusts numbers only: a text in a date column comes back as text. A float in an
    // integer column loses its fraction, 3.9 giving 3.
    switch (type) {
    case FieldType::Date: return raw.isNumeric() ? Value::fromDate(raw.toFloat()) : raw;
    case FieldType::DateTime: return raw.isNumeric() ? Value::fromDateTime(raw.toFloat()) : raw;
    case FieldType::Float: return c.kind == Kind::Integer ? Value::fromFloat(double(c.integer)) : raw;
    case FieldType::Integer: return c.kind == Kind::Float ? Value::fromInteger(qint64(c.real)) : raw;
    default: return raw;
    }
}

double RowBuffer::toFloat(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null: return 0.0;
    case Kind::Integer: return double(c.integer);
    case Kind::Float: return c.real;
    default: return value(row, col, FieldType::Unknown).toFloat();
    }
}

qint64 RowBuffer::toInteger(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null: return 0;
    case Kind::Integer: return c.integer;
    default: return value(row, col, FieldType::Unknown).toInteger();
    }
}

QString RowBuffer::toText(int row, int col) const
{
    const Cell& c = cell(row, col);
    return c.kind == Kind::Text ? QString::fromUtf8(c.bytes, c.size) : value(row, col, FieldType::Unknown).toText();
}

// The first value that is not null decides; a column with none, or a buffer without rows, counts
// as text.
FieldType RowBuffer::storedType(int col) const
{
    for (int r = 0; r < rows_; ++r) {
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

} // namespace db
