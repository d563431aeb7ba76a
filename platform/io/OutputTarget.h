// Where a written file goes, under one set of rules for every format and
// every program: a report tool must never harm what its output names.
//
//  - A regular file or a new path is written whole or not at all: the bytes
//    go to a file beside the target (through symbolic links), made with the
//    old file's mode, and, run as root, its owner and group; on commit that
//    file is synced, renamed over the target and the folder synced, so a
//    crash right after a success never leaves an empty or old file.
//  - A character device, a FIFO or a socket is opened and written in place,
//    as cp and tee do: it is never replaced by a regular file.
//  - A folder, a file the user could not write, or a new file in a folder
//    the user could not write is refused with the same message for every
//    format. Root is held to the permission bits too, so a file or folder
//    marked read-only is never replaced.
//  - Every write is checked: a failure, the last buffered one included, is
//    an error and never a success.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

class QIODevice;

namespace io {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DescriptorWriter;

class OutputTarget {
public:
    // Checks the target; nothing is created or opened yet. Throws
    // OutputError ("Cannot write "path": reason") when it may not be written.
    explicit OutputTarget(const QString& path);
    // Standard output, written in place and never closed.
    static std::unique_ptr<OutputTarget> standardOutput();
    // Not committed: the file beside the target goes, the target is as it was
    // (a device or FIFO keeps what was already written to it).
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // The path as given, for messages.
    const QString& path() const { return path_; }
    // Whether the bytes go straight to the target (device, FIFO, socket,
    // standard output) rather than to a file renamed over it.
    bool inPlace() const { return inPlace_; }

    // Where the writer puts its bytes: opened on the first call (a FIFO
    // waits here for its reader). Throws OutputError when it cannot open.
    QIODevice& device();
    // Flushes and checks every write, then puts the file in place. Throws
    // OutputError on any failure; the target is then as it was.
    void commit();

private:
    OutputTarget() = default;
    [[noreturn]] void fail(const QString& reason) const;
    // Drops the file beside the target now, then fails.
    [[noreturn]] void discard(const QString& reason);
    void open();

    QString path_;
    QString target_;    // path_ with symbolic links followed
    QString temporary_; // the file beside the target, once made
    bool inPlace_ = false;
    bool standardOutput_ = false;
    bool exists_ = false;
    unsigned mode_ = 0666;
    unsigned owner_ = 0, group_ = 0;
    int fd_ = -1;
    bool committed_ = false;
    std::unique_ptr<DescriptorWriter> device_;
};

} // namespace io
