// Standard output of est03-hostdb with every write checked: rows that could
// not be written (a full disk, a closed descriptor) make the command fail
// rather than report success over a truncated result.
#pragma once

#include <QByteArray>
#include <QString>

class Output {
public:
    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    Output& operator<<(const QString& text);
    Output& operator<<(const char* text);
    // Writes what is buffered; false once any write has failed.
    bool flush();
    // The final flush, and the close that reports errors a file system
    // defers; false when anything was lost.
    bool finish();
    bool failed() const { return error_ != 0; }
    QString errorText() const;

private:
    void append(const QByteArray& bytes);

    int fd_;
    QByteArray buffer_;
    int error_ = 0;
};
