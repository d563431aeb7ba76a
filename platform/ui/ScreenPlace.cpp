#include "platform/ui/ScreenPlace.h"

#include <algorithm>

namespace ui {

QRect centredOn(const QRect& screen, const QSize& size)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(screen.center());
    // A window larger than the screen keeps its top-left corner (and title
    // bar) on it.
    r.moveTopLeft(QPoint(std::max(r.left(), screen.left()), std::max(r.top(), screen.top())));
    return r;
}

QRect placeOnScreens(const std::optional<QRect>& saved, const QList<QRect>& screens, const QRect& fallback)
{
    if (!saved || saved->isEmpty())
        return fallback;
    const QRect* home = nullptr;
    qint64 most = 0;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(*saved);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            home = &s;
        }
    }
    if (!home)
        return fallback;
    QRect r(saved->topLeft(), saved->size().boundedTo(home->size()));
    r.moveLeft(std::clamp(r.left(), home->left(), home->right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), home->top(), home->bottom() - r.height() + 1));
    return r;
}

} // namespace ui
