// The .xlsx writer over libxlsxwriter. libxlsxwriter builds the workbook in
// memory and writes it whole in workbook_close(); we point it at a temporary
// name in the real target's folder (through symbolic links), sync it, and
// rename it over the target, as the PDF writer's QSaveFile does.
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/StyleCache.h"
#include "platform/db/LinkTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

constexpr int kMaxSheetName = 31;

QString errorText(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// A name beside the target that no file holds yet: the rename stays within
// one file system, so it is atomic. The target's name is shortened so that
// the temporary one stays within the longest name a folder entry may have.
QString temporaryNameFor(const QString& target)
{
    constexpr qsizetype kMaxNameBytes = 255;
    const QFileInfo info(target);
    QString base = info.fileName();
    while (!base.isEmpty() && QFile::encodeName(base).size() + 14 > kMaxNameBytes)
        base.chop(1);
    for (;;) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(info.absolutePath(), base)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why an existing target must not be replaced, or nothing. A file without
// write permission for us stays, as the PDF writer leaves it; root is held
// to the permission bits too, so that a read-only file is never replaced.
QString refusalToReplace(const QByteArray& target, struct stat& st, bool& exists)
{
    exists = ::stat(target.constData(), &st) == 0;
    if (!exists)
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder");
    const mode_t bit = st.st_uid == geteuid() ? S_IWUSR : st.st_gid == getegid() ? S_IWGRP : S_IWOTH;
    if (::access(target.constData(), W_OK) != 0 || (st.st_mode & bit) == 0)
        return QStringLiteral("the file is read-only");
    return {};
}

bool syncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

} // namespace

struct Workbook::Impl {
    QString path;
    QString target; // path with symbolic links followed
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
    d_->target = db::linkTarget(path);
    d_->temporary = temporaryNameFor(d_->target);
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
    d_->book = nullptr;
    const QByteArray target = QFile::encodeName(d_->target);
    const QByteArray& temporary = d_->temporaryLocal;
    auto fail = [&](const QString& reason) {
        ::unlink(temporary.constData());
        return XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, reason).toStdString());
    };

    struct stat old {};
    bool exists = false;
    if (const QString refusal = refusalToReplace(target, old, exists); !refusal.isEmpty()) {
        lxw_workbook_free(book);
        throw XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, refusal).toStdString());
    }
    // Created here rather than by libxlsxwriter, whose failure messages
    // blame permissions whatever went wrong, and with the old file's mode.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? old.st_mode & 07777 : 0666);
    if (fd < 0) {
        const int error = errno;
        lxw_workbook_free(book);
        throw XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, systemError(error)).toStdString());
    }
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777); // the umask took bits the old file had
    ::close(fd);

    errno = 0;
    const lxw_error error = workbook_close(book); // frees the book, on failure too
    if (error != LXW_NO_ERROR) {
        const int cause = errno;
        const bool ioFailure = cause == ENOSPC || cause == EDQUOT || cause == EFBIG || cause == EIO;
        throw fail(ioFailure ? systemError(cause) : errorText(error));
    }
    if (!syncPath(temporary, O_RDONLY))
        throw fail(systemError(errno));
    // rename(2) replaces an existing target in one step.
    if (std::rename(temporary.constData(), target.constData()) != 0)
        throw fail(systemError(errno));
    const QByteArray folder = QFile::encodeName(QFileInfo(d_->target).absolutePath());
    if (!syncPath(folder, O_RDONLY | O_DIRECTORY))
        throw XlsxError(QStringLiteral("Cannot write \"%1\": %2").arg(d_->path, systemError(errno)).toStdString());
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
