// Icons for tool-bar buttons: the desktop theme's where it has one, so the
// module looks like the rest of the desktop, and Qt's built-in ones
// otherwise (a bare X server, a minimal container), so no button is blank.
#pragma once

#include <QIcon>
#include <QStyle>

namespace ui {

QIcon toolIcon(const char* themeName, QStyle::StandardPixmap fallback);

} // namespace ui
