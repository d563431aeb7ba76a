// Starting the programs that show a spreadsheet. The file is passed as one
// argument, never through a shell, and as an absolute path so that a name
// beginning with "-" cannot read as an option.
#include "forms/print/SpreadsheetOpener.h"

#include <QFileInfo>
#include <QProcess>

namespace forms {

namespace {

// What a child inherits: our environment without the role password, which
// no spreadsheet program or desktop helper has any use for.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("EST03_ROLE_PASSWORD"));
    return env;
}

class RealLauncher final : public ProgramLauncher {
public:
    std::optional<QString> output(const QString& program, const QStringList& arguments) override
    {
        QProcess p;
        p.setProcessEnvironment(childEnvironment());
        p.start(program, arguments);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return std::nullopt;
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setProcessEnvironment(childEnvironment());
        return p.startDetached();
    }
};

ProgramLauncher* installed = nullptr;

} // namespace

ProgramLauncher& launcher()
{
    static RealLauncher real;
    return installed ? *installed : real;
}

void setLauncher(ProgramLauncher* l) { installed = l; }

bool openWithDesktopDefault(const QString& path)
{
    // xdg-open itself succeeds in starting even when nothing can show the
    // file, so ask first whether the desktop has an application for it.
    const auto application = launcher().output(QStringLiteral("xdg-mime"),
                                               {QStringLiteral("query"), QStringLiteral("default"),
                                                QString::fromLatin1(kXlsxMimeType)});
    if (!application || application->trimmed().isEmpty())
        return false;
    return launcher().startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

bool openWithLibreOffice(const QString& path)
{
    return launcher().startDetached(QStringLiteral("libreoffice"),
                                    {QStringLiteral("--calc"), QFileInfo(path).absoluteFilePath()});
}

} // namespace forms
