#include "tests/reports/stock/cli/support/CliProcess.h"

#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QProcess>

namespace clitest {

void createFixtureFile(const QString& path)
{
    hostdb::CreateOptions options;
    options.data = hostdb::CreateOptions::Data::Fixture;
    options.settings.rolePassword = QString::fromLatin1(kPassword);
    hostdb::createDatabase(path, options);
    hostdb::SqliteHandle handle = hostdb::openDatabase(path);
    const double now = db::dayNumberFromDateTime(QDateTime::currentDateTime());
    hostdb::setClockOffset(handle.get(), (stocktest::fixtureToday() - now) * 86400.0);
}

QProcessEnvironment jobEnvironment(const QString& home, bool withPassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "EST03_ROLE_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    if (withPassword)
        env.insert(QStringLiteral("EST03_ROLE_PASSWORD"), QString::fromLatin1(kPassword));
    return env;
}

QString reportProgram() { return QStringLiteral(EST03_REPORT_PATH); }

Result runReportProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(reportProgram(), arguments);
    const bool finished = p.waitForFinished(120000);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace clitest
