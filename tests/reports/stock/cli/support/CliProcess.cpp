/*
 * Runs the report program as a child process in three ways: with its output captured or sent to a
 * file, with its output read from a FIFO, and on a pseudo-terminal. createFixtureFile() makes the
 * data and jobEnvironment() the variables; callers pass both in through the arguments and
 * environment of a run. Each run hands back a plain value with the exit code and the bytes
 * collected. A child stopped at the two-minute limit is killed and waited for, and its status is
 * -1.
 */
#include "tests/reports/stock/cli/support/CliProcess.h"

#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace clitest {

void createFixtureFile(const QString& path)
{
    hostdb::CreateOptions options;
    options.data = hostdb::CreateOptions::Data::Fixture;
    options.settings.rolePassword = QString::fromLatin1(kPassword);
    hostdb::createDatabase(path, options);
    hostdb::SqliteHandle handle = hostdb::openDatabase(path);
    const double now = db::dayNumberFromDateTime(QDateTime::currentDateTime());
    // Day numbers count days and the offset counts seconds. With the fixture's day 2.5 days behind
    // now, the offset is -2.5 * 86400 = -216000.
    hostdb::setClockOffset(handle.get(), (stocktest::fixtureToday() - now) * 86400.0);
}

QProcessEnvironment jobEnvironment(const QString& home, bool withPassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test's own main() may have set QT_QPA_PLATFORM, so it must go or the child would not
    // have to choose a platform itself. Dropping the password here also keeps one exported in the
    // tester's shell out of a run that asks for none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "EST03_ROLE_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    if (withPassword)
        env.insert(QStringLiteral("EST03_ROLE_PASSWORD"), QString::fromLatin1(kPassword));
    return env;
}

QString reportProgram() { return QStringLiteral(EST03_REPORT_PATH); }

Result runReportProgram(const QStringList& arguments, const QProcessEnvironment& environment,
                        const QString& standardOutput)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    // With a file given, Result::out stays empty. Append keeps what the file already holds.
    if (!standardOutput.isEmpty())
        p.setStandardOutputFile(standardOutput, QIODevice::Append);
    p.start(reportProgram(), arguments);
    // The wait also drains both pipes into QProcess's buffers, so a large output cannot block the
    // child. It returns false as well when the program could not be started, which ends as -1.
    const bool finished = p.waitForFinished(120000);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Result runReportProgramIntoFifo(const QStringList& arguments, const QProcessEnvironment& environment,
                                const QString& fifo)
{
    // Opened without waiting, so that a program that never opens the FIFO
    // cannot hang the test; an end of data only counts once it has exited.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(reportProgram(), arguments);
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    bool exited = false;
    while (clock.elapsed() < 120000) {
        pollfd in{fd, POLLIN, 0};
        ::poll(&in, 1, 20);
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, n);
            continue;
        }
        if (exited)
            break;
        // Exit is looked for only after an empty read, and the loop then goes round once more.
        // That last read picks up bytes written between the empty read and the exit.
        exited = p.waitForFinished(20);
    }
    ::close(fd);
    if (!exited) {
        p.kill();
        p.waitForFinished();
    }
    return {exited && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, received, p.readAllStandardError()};
}

TerminalRun runOnTerminal(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& cue,
                          int signal)
{
    // Everything the child needs is made before the fork: after it only
    // async-signal-safe calls may run.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(reportProgram()));
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    const qsizetype argc = qsizetype(storage.size());
    for (const QString& e : environment.toStringList())
        storage.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    // Pointers are taken only once storage has stopped growing. A program with two arguments gives
    // argc 3: entries 0 to 2 go to argv, the rest to envp.
    for (qsizetype i = 0; i < qsizetype(storage.size()); ++i)
        (i < argc ? argv : envp).push_back(storage[std::size_t(i)].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    TerminalRun run;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return run;
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit leaves out the exit handlers and buffers copied
        // from the test process.
        _exit(127);
    }
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    bool hung = false;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 1000) <= 0) {
            if ((hung = clock.elapsed() > 120000))
                break;
            continue;
        }
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the program has closed the terminal
        run.output.append(buffer, n);
        // The search covers the whole output so far, so a cue split over two reads is still found;
        // cueSeen keeps the signal to one.
        if (!run.cueSeen && run.output.contains(cue)) {
            run.cueSeen = true;
            ::kill(pid, signal);
        }
    }
    if (hung)
        ::kill(pid, SIGKILL);
    // The master side is closed only after the wait, because closing it hangs up the terminal and
    // could end the child with SIGHUP. A child ended by a signal gives -1.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace clitest
