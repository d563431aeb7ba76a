/*
 * Silences one known Qt warning and tells from the arguments, the environment and Qt's platform
 * name whether windows can be shown and answered. The filter hands other messages to the handler
 * it replaced.
 */
#include "host/Environment.h"

#include <QGuiApplication>

namespace host {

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

// Call this once: a second call would save filterMessage as its own predecessor, and it would then
// call itself without end.
void quietPlatformNoise() { previousHandler = qInstallMessageHandler(filterMessage); }

bool hasDisplay(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("-platform")))
        return true;
    // A variable that is set but empty counts as unset.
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
