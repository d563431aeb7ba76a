// What the host checks in its environment before it creates a window.
#pragma once

#include <QStringList>

namespace host {

// Drops the one line Qt's offscreen and minimal platforms print on every
// window shown ("does not support propagateSizeHints()"); all else passes.
void quietPlatformNoise();

// True when a window can be shown: a display, or a platform named by
// QT_QPA_PLATFORM or by a -platform argument.
bool hasDisplay(const QStringList& arguments);

// True on platforms where nobody can answer a dialog (offscreen, minimal).
bool headlessPlatform();

} // namespace host
