// --screenshot: once the report window is up, a picture of it goes to a PNG
// file and the window closes, so the documentation's pictures are renewed by
// a script (scripts/screenshots) on the offscreen platform.
#pragma once

#include <QString>

namespace host {

// Watches for the module's report window from now on.
void takeScreenshotWhenShown(const QString& file);

} // namespace host
