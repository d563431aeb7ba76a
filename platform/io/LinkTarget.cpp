#include "platform/io/LinkTarget.h"

#include <QFileInfo>

namespace io {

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

} // namespace io
