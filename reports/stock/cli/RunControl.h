// What a long command-line run needs around the report: Ctrl-C (and a
// termination request) turned into a cancel the report's progress callback
// reads, so the run ends through the same path as a cancelled preview and no
// partial file is left; and a progress line on stderr when stderr is a
// terminal and the user did not ask for quiet.
#pragma once

#include <QString>

namespace db {
class Database;
}

namespace stock::cli {

// Installs SIGINT and SIGTERM handlers for its lifetime; the previous
// handlers come back when it goes. One at a time.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    bool raised() const;
    // The signal that raised it, 0 for none; a cancelled run exits 128 + it.
    int signal() const;
};

// While it lives, SIGINT and SIGTERM under an InterruptFlag also stop the
// statement running on the database (on a server, the server stops it).
class StatementCanceller {
public:
    explicit StatementCanceller(db::Database& database);
    ~StatementCanceller();
    StatementCanceller(const StatementCanceller&) = delete;
    StatementCanceller& operator=(const StatementCanceller&) = delete;
};

class ProgressLine {
public:
    // Shown when not quiet and stderr is a terminal (or when forced).
    explicit ProgressLine(bool quiet, bool force = false);
    ~ProgressLine();
    bool shown() const { return shown_; }
    // Replaces the line: "Página 12", "Linha 300 de 5.000".
    void show(const QString& text);
    // Ends the line, so later messages start on their own.
    void finish();

private:
    bool shown_ = false;
    bool dirty_ = false;
    int width_ = 0;
};

} // namespace stock::cli
