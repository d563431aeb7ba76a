// --screenshot and --screenshot-preview: once the report window is up, a
// picture of it goes to a PNG file; with a second file the report is
// previewed on the first break and the preview's first page pictured too.
// Then the windows close, so the documentation's pictures are renewed by a
// script (scripts/screenshots) on the offscreen platform.
#pragma once

#include <QString>

namespace host {

// Watches for the module's report window from now on.
void takeScreenshotWhenShown(const QString& windowFile, const QString& previewFile);

} // namespace host
