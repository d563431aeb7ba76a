// The .xlsx writer over libxlsxwriter. libxlsxwriter builds the workbook in
// memory and writes it whole in workbook_close(); we point it at a temporary
// name in the target's folder and rename that over the target afterwards.
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/StyleCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

constexpr int kMaxSheetName = 31;

QString errorText(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// A name beside the target that no file holds yet: the rename stays within
// one file system, so it is atomic.
QString temporaryNameFor(const QString& path)
{
    const QFileInfo target(path);
    for (;;) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(target.absolutePath(), target.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

struct Workbook::Impl {
    QString path;
    QString temporary;
    QByteArray temporaryLocal;
    lxw_workbook* book = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    lxw_format* integer = nullptr;
    bool saved = false;

    void requireOpen() const
    {
        if (saved)
            throw XlsxError("The workbook has already been saved");
    }
};

Workbook::Workbook(const QString& path) : d_(std::make_unique<Impl>()), styles_(std::make_unique<StyleCache>())
{
    if (path.isEmpty())
        throw XlsxError("No file name for the workbook");
    d_->path = path;
    d_->temporary = temporaryNameFor(path);
    d_->temporaryLocal = QFile::encodeName(d_->temporary);
    d_->book = workbook_new(d_->temporaryLocal.constData());
    if (!d_->book)
        throw XlsxError("Cannot create a workbook");
    d_->date = workbook_add_format(d_->book);
    format_set_num_format(d_->date, "dd/mm/yyyy");
    d_->dateTime = workbook_add_format(d_->book);
    format_set_num_format(d_->dateTime, "dd/mm/yyyy hh:mm:ss");
    d_->integer = workbook_add_format(d_->book);
    format_set_num_format(d_->integer, "0");
}

Workbook::~Workbook()
{
    // Never saved: drop everything; libxlsxwriter has written nothing yet.
    if (d_->book)
        lxw_workbook_free(d_->book);
}

const QString& Workbook::path() const { return d_->path; }

void* Workbook::handle() const
{
    d_->requireOpen();
    return d_->book;
}

Sheet& Workbook::addSheet(const QString& name)
{
    d_->requireOpen();
    if (name.isEmpty() || name.size() > kMaxSheetName)
        throw XlsxError(QStringLiteral("Invalid sheet name \"%1\"").arg(name).toStdString());
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(d_->book, utf8.constData()) != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("Invalid or repeated sheet name \"%1\"").arg(name).toStdString());
    lxw_worksheet* ws = workbook_add_worksheet(d_->book, utf8.constData());
    if (!ws)
        throw XlsxError("Cannot add a sheet");
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, ws, name)));
    return *sheets_.back();
}

void Workbook::save()
{
    d_->requireOpen();
    if (sheets_.empty())
        addSheet(QStringLiteral("Sheet1")); // a workbook needs one sheet to open
    d_->saved = true;
    lxw_workbook* book = d_->book;
    d_->book = nullptr; // workbook_close frees it, on failure too
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(d_->temporary);
        throw XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, errorText(error)).toStdString());
    }
    // rename(2) replaces an existing target in one step.
    if (std::rename(d_->temporaryLocal.constData(), QFile::encodeName(d_->path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(d_->temporary);
        throw XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, reason).toStdString());
    }
}

void Sheet::check(int error, int row, int column) const
{
    if (error != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("Cell (%1, %2) of sheet \"%3\": %4")
                            .arg(row)
                            .arg(column)
                            .arg(name_, errorText(lxw_error(error)))
                            .toStdString());
}

void Sheet::writeText(int row, int column, const QString& text)
{
    book_->d_->requireOpen();
    if (text.isEmpty())
        return;
    check(worksheet_write_string(static_cast<lxw_worksheet*>(handle_), lxw_row_t(row), lxw_col_t(column),
                                 text.toUtf8().constData(), nullptr),
          row, column);
    noteWidth(column, text.size());
}

void Sheet::writeNumber(int row, int column, double value)
{
    book_->d_->requireOpen();
    check(worksheet_write_number(static_cast<lxw_worksheet*>(handle_), lxw_row_t(row), lxw_col_t(column), value,
                                 nullptr),
          row, column);
    noteNumberWidth(column, value, QString());
}

void Sheet::writeInteger(int row, int column, qint64 value)
{
    book_->d_->requireOpen();
    check(worksheet_write_number(static_cast<lxw_worksheet*>(handle_), lxw_row_t(row), lxw_col_t(column),
                                 double(value), book_->d_->integer),
          row, column);
    noteNumberWidth(column, double(value), QStringLiteral("0"));
}

void Sheet::writeDateTime(int row, int column, double dayNumber, bool withTime)
{
    book_->d_->requireOpen();
    check(worksheet_write_number(static_cast<lxw_worksheet*>(handle_), lxw_row_t(row), lxw_col_t(column), dayNumber,
                                 withTime ? book_->d_->dateTime : book_->d_->date),
          row, column);
    noteWidth(column, withTime ? 19 : 10);
}

void Sheet::setColumnWidth(int column, double width)
{
    book_->d_->requireOpen();
    check(worksheet_set_column(static_cast<lxw_worksheet*>(handle_), lxw_col_t(column), lxw_col_t(column), width,
                               nullptr),
          0, column);
    if (int(widths_.size()) <= column)
        widths_.resize(column + 1, 0.0);
    widths_[column] = width;
}

double Sheet::columnWidth(int column) const
{
    return column >= 0 && column < int(widths_.size()) ? widths_[column] : 0.0;
}

} // namespace xlsx
