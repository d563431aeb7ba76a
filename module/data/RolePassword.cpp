#include "module/data/RolePassword.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace module {

std::optional<QString> rolePassword()
{
    const QByteArray fromEnv = qgetenv("EST03_ROLE_PASSWORD");
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QFile file(QDir(dir).filePath(QStringLiteral("est03/est03.conf")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QStringLiteral("role_password=")))
            return line.mid(int(sizeof("role_password=")) - 1);
    }
    return std::nullopt;
}

} // namespace module
