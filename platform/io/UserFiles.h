// Where the programs keep a user's own settings: one folder, est03, under
// $XDG_CONFIG_HOME (~/.config when that is unset or not an absolute path,
// as the XDG base directory rules say).
#pragma once

#include <QString>

namespace io {

// The path of the settings file `name` in the user's est03 folder. Nothing
// is made: the caller creates the folder when it first writes.
QString userSettingsFile(const QString& name);

} // namespace io
