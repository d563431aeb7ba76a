// The rows of an open query, kept row by row as small fixed-size cells; text
// and blobs live in shared blocks. This keeps a buffered row at a few dozen
// bytes and avoids an allocation per value.
#pragma once

#include "platform/db/Value.h"

#include <QByteArrayView>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {

class RowBuffer {
public:
    // Forgets the rows for a result of the given width. A small result's
    // storage (one block of cells and one of text) stays for the next one:
    // a list re-opened for every summary row would otherwise map and fault
    // in fresh blocks at each open.
    void reset(int columns);
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Forgets the rows but keeps the storage, for reuse.
    void clearRows();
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
    // Numbers read straight from the cell; other kinds go through Value.
    double toFloat(int row, int col) const;
    qint64 toInteger(int row, int col) const;
    QString toText(int row, int col) const;
    // The first storage kind met in a column, for columns of unknown type.
    FieldType storedType(int col) const;

    std::size_t memoryUsed() const
    {
        return cellBlocks_.size() * cellBlockBytes() + textBlocks_.size() * kBlockBytes + bigTextBytes_;
    }

private:
    // Storage grows in 2 MiB blocks that never move, so growing never copies
    // what is already buffered and text cells can point straight at their
    // bytes. Blocks are offered to the kernel as huge pages.
    static constexpr std::size_t kBlockBytes = std::size_t(2) << 20;
    struct BlockFree {
        void operator()(char* p) const;
    };
    using Block = std::unique_ptr<char[], BlockFree>;
    static Block allocateBlock(std::size_t bytes);

    enum class Kind : std::uint8_t { Null, Integer, Float, Text, Blob };
    struct Cell {
        union {
            qint64 integer;
            double real;
            const char* bytes;
        };
        std::uint32_t size;
        Kind kind;
    };
    Cell& cell(int row, int col) const
    {
        const auto r = std::size_t(row);
        return reinterpret_cast<Cell*>(cellBlocks_[r >> blockShift_].get())[(r & blockMask_) * columns_ + col];
    }
    void store(Cell& c, Kind kind, const void* data, qsizetype size);
    std::size_t cellBlockBytes() const { return rowsPerBlock_ * columns_ * sizeof(Cell); }

    int columns_ = 0;
    int rows_ = 0;
    std::size_t rowsPerBlock_ = 1; // a power of two, so that a row is found by shifting
    unsigned blockShift_ = 0;
    std::size_t blockMask_ = 0;
    std::vector<Block> cellBlocks_;
    std::vector<Block> textBlocks_;  // regular blocks, the last one being filled
    std::vector<Block> bigBlocks_;   // one per large value
    std::size_t textUsed_ = kBlockBytes; // bytes used in the last text block
    std::size_t bigTextBytes_ = 0;
};

} // namespace db
