// The spreadsheet writer: an .xlsx workbook of named sheets whose cells are
// text, numbers, integers or date-times. Nothing reaches the target before
// save(), which writes a file beside it and renames that into place, so a
// failed save leaves the old file (or no file) and no partial one.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace xlsx {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Workbook;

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

private:
    friend class Workbook;
    Sheet(Workbook* book, void* handle, QString name) : book_(book), handle_(handle), name_(std::move(name)) {}
    void check(int error, int row, int column) const;

    Workbook* book_;
    void* handle_; // lxw_worksheet
    QString name_;
    std::vector<double> widths_;
};

class Workbook {
public:
    // The file the workbook will be saved to.
    explicit Workbook(const QString& path);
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
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

} // namespace xlsx
