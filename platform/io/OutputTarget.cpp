#include "platform/io/OutputTarget.h"

#include "platform/io/LinkTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

// Whether we may change what path holds: the system's answer, and for root,
// whom the system never refuses, the permission bits: a file or folder that
// nobody may write stays as it is.
bool writable(const QByteArray& path, const struct stat& st)
{
    if (::access(path.constData(), W_OK) != 0)
        return false;
    return geteuid() != 0 || (st.st_mode & 0222) != 0;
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

// The bytes a writer hands over, gathered into large writes to the
// descriptor. The first failure is kept with the system's own message, and
// every later write fails too, so that no writer can go past it.
class DescriptorWriter final : public QIODevice {
public:
    explicit DescriptorWriter(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Writes what is still gathered; false after any failure.
    bool drain()
    {
        const char* p = pending_.constData();
        qint64 left = pending_.size();
        while (left > 0 && !failed_) {
            const ssize_t n = ::write(fd_, p, std::size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = true;
                setErrorString(systemError(n < 0 ? errno : EIO));
                break;
            }
            p += n;
            left -= n;
        }
        pending_.clear();
        return !failed_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed_)
            return -1;
        pending_.append(data, size);
        if (pending_.size() >= kChunk && !drain())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kChunk = 1 << 16;
    int fd_;
    QByteArray pending_;
    bool failed_ = false;
};

OutputTarget::OutputTarget(const QString& path) : path_(path)
{
    if (path.isEmpty())
        throw OutputError("No file name to write to");
    target_ = linkTarget(path);
    const QByteArray local = QFile::encodeName(target_);
    struct stat st {};
    exists_ = ::stat(local.constData(), &st) == 0;
    if (exists_) {
        if (S_ISDIR(st.st_mode))
            fail(QStringLiteral("it is a folder"));
        if (!S_ISREG(st.st_mode)) {
            inPlace_ = true;
            return;
        }
        if (!writable(local, st))
            fail(QStringLiteral("the file is read-only"));
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    }
    const QString folder = QFileInfo(target_).absolutePath();
    const QByteArray folderLocal = QFile::encodeName(folder);
    struct stat fst {};
    if (::stat(folderLocal.constData(), &fst) != 0)
        fail(systemError(errno));
    if (!S_ISDIR(fst.st_mode))
        fail(systemError(ENOTDIR));
    if (!writable(folderLocal, fst))
        fail(QStringLiteral("the folder is read-only"));
}

std::unique_ptr<OutputTarget> OutputTarget::standardOutput()
{
    std::unique_ptr<OutputTarget> t(new OutputTarget);
    t->path_ = QStringLiteral("standard output");
    t->inPlace_ = true;
    t->standardOutput_ = true;
    t->fd_ = STDOUT_FILENO;
    return t;
}

OutputTarget::~OutputTarget()
{
    device_.reset(); // never closes the descriptor itself
    if (fd_ >= 0 && !standardOutput_)
        ::close(fd_);
    if (!temporary_.isEmpty())
        ::unlink(QFile::encodeName(temporary_).constData());
}

void OutputTarget::fail(const QString& reason) const
{
    throw OutputError(QStringLiteral("Cannot write \"%1\": %2").arg(path_, reason).toStdString());
}

void OutputTarget::open()
{
    if (fd_ < 0 && inPlace_) {
        fd_ = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            fail(systemError(errno));
    } else if (fd_ < 0) {
        const QString name = temporaryNameFor(target_);
        // Private until it holds the old file's owner and mode.
        fd_ = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0)
            fail(systemError(errno));
        temporary_ = name;
        if (exists_ && geteuid() == 0 && ::fchown(fd_, owner_, group_) != 0)
            fail(systemError(errno));
        mode_t mode = mode_;
        if (!exists_) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        // After the owner: changing the owner clears the set-id bits.
        if (::fchmod(fd_, mode) != 0)
            fail(systemError(errno));
    }
    device_ = std::make_unique<DescriptorWriter>(fd_);
}

QIODevice& OutputTarget::device()
{
    if (committed_)
        fail(QStringLiteral("the file is already written"));
    if (!device_)
        open();
    return *device_;
}

void OutputTarget::commit()
{
    device();
    committed_ = true;
    if (!device_->drain())
        discard(device_->errorString());
    device_.reset();
    if (standardOutput_)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (inPlace_) {
        // A device or FIFO has nothing to sync; its last error shows on close.
        if (::close(fd) != 0)
            fail(systemError(errno));
        return;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
        discard(systemError(synced ? errno : syncError));
    // rename(2) replaces an existing target in one step.
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        discard(systemError(errno));
    temporary_.clear();
    if (!syncPath(QFile::encodeName(QFileInfo(target_).absolutePath()), O_RDONLY | O_DIRECTORY))
        fail(systemError(errno));
}

void OutputTarget::discard(const QString& reason)
{
    // Gone at once, not when the object goes: a caller may keep it a while.
    device_.reset();
    if (fd_ >= 0 && !standardOutput_)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    fail(reason);
}

} // namespace io
