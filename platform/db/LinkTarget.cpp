#include "platform/db/LinkTarget.h"

#include <QFileInfo>

namespace db {

QString linkTarget(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            break;
        p = info.symLinkTarget();
    }
    return p;
}

} // namespace db
