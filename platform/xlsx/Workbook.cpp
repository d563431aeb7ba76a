// The .xlsx writer over libxlsxwriter. libxlsxwriter builds the workbook in
// memory and writes it whole in workbook_close(), to a file name only; we
// give it a private file in the temporary folder and copy that file to the
// output target, which decides how the target is written (replaced whole,
// or written in place when it is a device or FIFO).
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/StyleCache.h"
#include "platform/io/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

// The spreadsheet format's own limit on a sheet name.
constexpr int kMaxSheetName = 31;

QString errorText(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

// The formats below belong to book and go with it. Once saved is set, book is null and none of
// these pointers may be used.
struct Workbook::Impl {
    QString path;
    std::unique_ptr<io::OutputTarget> ownTarget; // when made from a path, at save
    // Never owned through this pointer: it is the caller's target, or ownTarget's once save() has
    // made it.
    io::OutputTarget* target = nullptr;
    QTemporaryFile staging; // where libxlsxwriter writes the whole file
    QByteArray stagingLocal;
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
    // Builds the error for the caller to throw. It names the path the user asked for, even when
    // the staging file is what failed.
    XlsxError failure(const QString& reason) const
    {
        return XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(path, reason).toStdString());
    }
};

// Only the path is kept here; the output target is made in save(), so a workbook that is dropped
// never touches it.
Workbook::Workbook(const QString& path) : d_(std::make_unique<Impl>()), styles_(std::make_unique<StyleCache>())
{
    if (path.isEmpty())
        throw XlsxError("No file name for the workbook");
    d_->path = path;
    start();
}

// The target is borrowed and must outlive the call to save().
Workbook::Workbook(io::OutputTarget& target) : d_(std::make_unique<Impl>()), styles_(std::make_unique<StyleCache>())
{
    d_->target = &target;
    d_->path = target.path();
    start();
}

void Workbook::start()
{
    d_->staging.setFileTemplate(QDir::tempPath() + QStringLiteral("/est03-XXXXXX.xlsx"));
    // Opening creates the file under a unique name, which fileName() gives only from then on.
    if (!d_->staging.open())
        throw d_->failure(d_->staging.errorString());
    d_->staging.close(); // libxlsxwriter opens it by name; the object removes it
    d_->stagingLocal = QFile::encodeName(d_->staging.fileName());
    d_->book = workbook_new(d_->stagingLocal.constData());
    if (!d_->book)
        throw XlsxError("Cannot create a workbook");
    // Made once and shared by every integer and date cell of the workbook, apart from the style
    // cache.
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

// Throws after saving, so a caller never gets a null workbook. Sheet methods also call it for that
// check alone.
void* Workbook::handle() const
{
    d_->requireOpen();
    return d_->book;
}

Sheet& Workbook::addSheet(const QString& name)
{
    d_->requireOpen();
    // The length is tested first; the library's check below then finds forbidden characters and
    // names already used.
    if (name.isEmpty() || name.size() > kMaxSheetName)
        throw XlsxError(QStringLiteral("Invalid sheet name \"%1\"").arg(name).toStdString());
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(d_->book, utf8.constData()) != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("Invalid or repeated sheet name \"%1\"").arg(name).toStdString());
    lxw_worksheet* ws = workbook_add_worksheet(d_->book, utf8.constData());
    if (!ws)
        throw XlsxError("Cannot add a sheet");
    // Each sheet has its own allocation, so references returned earlier stay valid as the vector
    // grows. Sheet's constructor is private, which rules out make_unique.
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, ws, name)));
    return *sheets_.back();
}

void Workbook::save()
{
    d_->requireOpen();
    if (sheets_.empty())
        addSheet(QStringLiteral("Sheet1")); // a workbook needs one sheet to open
    // Set before closing, because workbook_close() frees the book whatever happens. A failed save
    // therefore cannot be repeated, and every later write is refused. The null book keeps the
    // destructor from freeing it again.
    d_->saved = true;
    lxw_workbook* book = d_->book;
    d_->book = nullptr;

    // Cleared so that a value read after the close cannot be left over from an earlier call.
    errno = 0;
    const lxw_error error = workbook_close(book); // frees the book, on failure too
    if (error != LXW_NO_ERROR) {
        // Read at once, before another library call can change errno.
        const int cause = errno;
        // For a full disk, an exceeded quota, a file too large or a device error the system's
        // message says more; otherwise the library's own text is used.
        const bool ioFailure = cause == ENOSPC || cause == EDQUOT || cause == EFBIG || cause == EIO;
        throw d_->failure(ioFailure ? systemError(cause) : errorText(error));
    }
    QFile whole(d_->staging.fileName());
    if (!whole.open(QIODevice::ReadOnly))
        throw d_->failure(whole.errorString());
    // A failed save drops what it began at once: the caller may keep the workbook.
    struct Drop {
        Impl& d;
        bool done = false;
        // Runs on every way out of the copy. It drops only a target made here; a borrowed one
        // stays with its caller.
        ~Drop()
        {
            if (!done)
                d.ownTarget.reset();
        }
    } drop{*d_};
    try {
        // Null means that the workbook was made from a path.
        if (!d_->target) {
            d_->ownTarget = std::make_unique<io::OutputTarget>(d_->path);
            d_->target = d_->ownTarget.get();
        }
        QIODevice& out = d_->target->device();
        QByteArray chunk;
        // Copies in pieces of 64 KiB. An empty piece means either the end of the file or a read
        // error, so the error state is tested after the loop.
        while (!(chunk = whole.read(1 << 16)).isEmpty())
            if (out.write(chunk) != chunk.size())
                throw d_->failure(out.errorString());
        if (whole.error() != QFileDevice::NoError)
            throw d_->failure(whole.errorString());
        // A borrowed target is left uncommitted for its owner. done is set only after the commit,
        // so a failing commit also drops the target.
        if (d_->ownTarget)
            d_->ownTarget->commit();
        drop.done = true;
    } catch (const io::OutputError& e) {
        // Callers have to catch XlsxError alone; those thrown inside the block pass through
        // unchanged.
        throw XlsxError(e.what());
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
    // Comes before the test for empty text, so a saved workbook refuses even a call that would
    // write nothing.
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
    // The empty format code makes the estimate use the General form, with up to ten significant
    // digits.
    noteNumberWidth(column, value, QString());
}

void Sheet::writeInteger(int row, int column, qint64 value)
{
    book_->d_->requireOpen();
    // Cells hold doubles, which represent whole numbers exactly up to 2^53.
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
    // The lengths of the two fixed formats: dd/mm/yyyy is 10 characters, and a space with hh:mm:ss
    // adds 9.
    noteWidth(column, withTime ? 19 : 10);
}

void Sheet::setColumnWidth(int column, double width)
{
    book_->d_->requireOpen();
    check(worksheet_set_column(static_cast<lxw_worksheet*>(handle_), lxw_col_t(column), lxw_col_t(column), width,
                               nullptr),
          0, column);
    // Recorded only after the library has accepted the width, so columnWidth() reports what the
    // sheet really has. Columns skipped over are filled with 0, meaning not set.
    if (int(widths_.size()) <= column)
        widths_.resize(column + 1, 0.0);
    widths_[column] = width;
}

double Sheet::columnWidth(int column) const
{
    return column >= 0 && column < int(widths_.size()) ? widths_[column] : 0.0;
}

} // namespace xlsx
