// The spreadsheet writer: an .xlsx workbook of named sheets whose cells are
// text, numbers, integers or date-times. Nothing reaches the target before
// save(), which hands the whole file to its output target: a failed save
// leaves the old file (or no file) and no partial one.
#pragma once

#include "platform/xlsx/CellStyle.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace io {
class OutputTarget;
}

namespace xlsx {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Workbook;
class StyleCache;

class Sheet {
public:
    const QString& name() const { return name_; }

    // Rows and columns are 0-based. An empty text leaves the cell empty.
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    void writeInteger(int row, int column, qint64 value);
    // A day number (days since 1899-12-30, the fraction the time of day),
    // which is also the spreadsheet's own serial date. withTime chooses the
    // cell's display format.
    void writeDateTime(int row, int column, double dayNumber, bool withTime);

    // Width in characters of the default font; 0 when never set.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;

    // Styled cells. A date cell is a day number under a date format.
    void writeText(int row, int column, const QString& text, const CellStyle& style);
    void writeNumber(int row, int column, double value, const CellStyle& style);
    void writeBlank(int row, int column, const CellStyle& style);
    // formula without the leading "="; cachedValue is what readers that do
    // not recalculate show.
    void writeFormula(int row, int column, const QString& formula, double cachedValue, const CellStyle& style = {});
    // One cell over the range, holding text.
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                    const CellStyle& style = {});

    // Outline (grouping) level of a row, 0 to 7; summary rows sit below their detail.
    void setRowLevel(int row, int level);
    // Rows above row and columns left of column stay in view.
    void freezePanes(int row, int column);
    void setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Sets every column written to the width of its widest content (as
    // displayed with the cell's format), between minWidth and maxWidth.
    // Formulas count by their cached values; merged cells span several
    // columns and do not count.
    void fitColumnWidths(double minWidth = 6, double maxWidth = 60);

    // "A1" style reference of a 0-based cell, and a column's letters.
    static QString reference(int row, int column);
    static QString columnName(int column);

private:
    friend class Workbook;
    Sheet(Workbook* book, void* handle, QString name) : book_(book), handle_(handle), name_(std::move(name)) {}
    void check(int error, int row, int column) const;
    void* format(const CellStyle& style) const;
    void noteWidth(int column, double characters);
    void noteNumberWidth(int column, double value, const QString& numberFormat);

    Workbook* book_;
    void* handle_; // lxw_worksheet
    QString name_;
    std::vector<double> widths_;
    std::vector<double> contentWidths_; // characters of the widest content per column
};

class Workbook {
public:
    // The file the workbook will be saved to, under the output rules of
    // io::OutputTarget.
    explicit Workbook(const QString& path);
    // A workbook whose save() writes into target without committing it: the
    // caller commits, as for any other writer of that target.
    explicit Workbook(io::OutputTarget& target);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Names longer than 31 characters or holding []:*?/\ are refused.
    Sheet& addSheet(const QString& name);
    int sheetCount() const { return int(sheets_.size()); }
    Sheet& sheet(int index) { return *sheets_.at(index); }

    const QString& path() const;
    // Writes the workbook, replacing the file at path() only once the whole
    // file is written. A workbook is saved once; adding to it afterwards throws.
    void save();

private:
    friend class Sheet;
    void* handle() const; // lxw_workbook, while not saved
    void start();
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::unique_ptr<StyleCache> styles_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

} // namespace xlsx
