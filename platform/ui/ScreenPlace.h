// Where a window goes on the screens there are: a remembered place pulled
// inside the screen it is mostly on, or the default place when it is on
// none of them any more (a screen unplugged, a smaller desktop).
#pragma once

#include <QList>
#include <QRect>
#include <optional>

namespace ui {

// A window of size centred on a screen's available area; one larger than
// the area starts at its top-left corner.
QRect centredOn(const QRect& screen, const QSize& size);

// saved kept on the available area (of screens) it overlaps most: made no
// larger than that area, then moved inside it. A place on no screen, or no
// place at all, gives fallback.
QRect placeOnScreens(const std::optional<QRect>& saved, const QList<QRect>& screens, const QRect& fallback);

} // namespace ui
