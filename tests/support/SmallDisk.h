// A folder where writing fails once a small amount is used, for the cases a
// full disk must not turn into a truncated file. Where the test may mount
// file systems it is a tmpfs of that size (writes fail with "No space left
// on device"); elsewhere it is a plain folder and the writer runs under a
// file-size limit instead (writes past the limit fail with EFBIG).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) : bytes_(bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    bool mounted() const { return mounted_; }
    qint64 bytes() const { return bytes_; }

    // Writing in this process: holds the file-size limit while it lives
    // when the folder is no tmpfs.
    class Writing {
    public:
        explicit Writing(const SmallDisk& disk) : active_(!disk.mounted())
        {
            if (!active_)
                return;
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            previous_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved_;
            small.rlim_cur = rlim_t(disk.bytes());
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Writing()
        {
            if (!active_)
                return;
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previous_);
        }

    private:
        bool active_;
        rlimit saved_{};
        void (*previous_)(int) = nullptr;
    };

    // A child process writing here: the same limit, set in the child only.
    void prepare(QProcess& process) const
    {
        if (mounted_)
            return;
        const rlim_t limit = rlim_t(bytes_);
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
    }

private:
    QTemporaryDir dir_;
    qint64 bytes_;
    bool mounted_ = false;
};

} // namespace testsupport
