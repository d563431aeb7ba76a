#include "host/Environment.h"

#include <QByteArray>
#include <QGuiApplication>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

void ensureRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray dir = "/tmp/runtime-" + QByteArray::number(uint(getuid()));
    ::mkdir(dir.constData(), 0700);
    // Only a folder of our own that nobody else may enter; otherwise leave
    // the choice (and the warning) to Qt.
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return;
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.constData(), 0700) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", dir);
}

namespace {
QtMessageHandler previousHandler = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void quietPlatformNoise() { previousHandler = qInstallMessageHandler(filterMessage); }

bool hasDisplay(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("-platform")))
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

bool headlessPlatform()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

} // namespace host
