/*
 * Collects text as UTF-8 in memory and hands it to a file descriptor in large pieces, remembering
 * the first failure as an errno value. Once that is set, appends are dropped and flushes write
 * nothing, so callers can stream on and check from time to time. finish() has to come last, since
 * it closes the descriptor.
 */
#include "hostdb/cli/Output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr qsizetype kBufferBytes = 64 * 1024;
}

Output::Output(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }

Output& Output::operator<<(const QString& text)
{
    append(text.toUtf8());
    return *this;
}

Output& Output::operator<<(const char* text)
{
    append(QByteArray(text));
    return *this;
}

void Output::append(const QByteArray& bytes)
{
    if (failed())
        return;
    buffer_ += bytes;
    if (buffer_.size() >= kBufferBytes)
        flush();
}

bool Output::flush()
{
    qsizetype done = 0;
    while (!failed() && done < buffer_.size()) {
        // A write may take only part: if 60 of 100 bytes go out, the next pass offers the
        // remaining 40. EINTR leaves error_ unset, so the loop simply tries again.
        const ssize_t n = ::write(fd_, buffer_.constData() + done, std::size_t(buffer_.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error_ = errno;
        else if (n == 0)
            error_ = EIO;
    }
    buffer_.clear();
    return !failed();
}

bool Output::finish()
{
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR && !failed())
        error_ = errno;
    fd_ = -1;
    return !failed();
}

QString Output::errorText() const { return QString::fromLocal8Bit(std::strerror(error_)); }
