// est03-report as a scheduled job runs it: a separate process with no
// display and no configuration of the user's, on a fixture file whose server
// clock stands at the fixture's day.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace clitest {

inline constexpr const char* kPassword = "CLI-TEST-PW";

struct Result {
    int status = -1; // the exit code; -1 when the program crashed or hung
    QByteArray out, err;
};

// Creates the fixture database at path, installed with kPassword.
void createFixtureFile(const QString& path);

// As cron starts a job: no display, no platform chosen, no runtime folder; HOME at home (so no user configuration
// file), the role password when asked for.
QProcessEnvironment jobEnvironment(const QString& home, bool withPassword = true);

QString reportProgram(); // the built est03-report

// standardOutput: a file the program's standard output is opened on, instead of a pipe read here.
Result runReportProgram(const QStringList& arguments, const QProcessEnvironment& environment,
                        const QString& standardOutput = {});

// Runs the program while reading the FIFO at fifo, as a reader at the other
// end of a pipe would; what came through goes to Result::out.
Result runReportProgramIntoFifo(const QStringList& arguments, const QProcessEnvironment& environment,
                                const QString& fifo);

struct TerminalRun {
    int status = -1;     // the exit code; -1 when the program did not exit by itself
    bool cueSeen = false; // whether the signal was sent
    QByteArray output;    // standard output and error, as the terminal showed them
};

// Runs the program on a terminal of its own, as a user at a console does, and
// sends it signal as soon as cue shows on the terminal.
TerminalRun runOnTerminal(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& cue,
                          int signal);

} // namespace clitest
