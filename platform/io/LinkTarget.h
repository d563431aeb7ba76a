// Where a path leads once symbolic links are followed.
#pragma once

#include <QString>

namespace io {

// The absolute path of the file that path names after following up to 40
// symbolic links. Files written "through" a link are built beside this
// target and renamed onto it, so the rename stays in one file system and
// the link itself is kept.
QString linkTarget(const QString& path);

} // namespace io
