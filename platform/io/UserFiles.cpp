#include "platform/io/UserFiles.h"

#include <QDir>

namespace io {

QString userSettingsFile(const QString& name)
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("est03/") + name);
}

} // namespace io
