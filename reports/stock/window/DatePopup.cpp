/*
 * Drops a calendar below a date field and hands the chosen day to a callback. The constructor
 * wires both calendar signals to pick and filters the key events of the calendar and its children;
 * open then moves the popup to fit the screen and shows it. calendarIcon stands apart and paints
 * the field button's picture.
 */
#include "reports/stock/window/DatePopup.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace stock {

DatePopup::DatePopup(QWidget* field, std::function<void(const QDate&)> picked)
    : QFrame(field, Qt::Popup), field_(field), calendar_(new QCalendarWidget(this)), picked_(std::move(picked))
{
    setObjectName(field->objectName() + QStringLiteral("_popupCalendario"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    box->addWidget(calendar_);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(true);
    // A click picks at once, as Enter and a double click do.
    connect(calendar_, &QCalendarWidget::clicked, this, &DatePopup::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DatePopup::pick);
    // The grid keeps the keys; Esc reaches us through this filter.
    for (QWidget* w : calendar_->findChildren<QWidget*>())
        w->installEventFilter(this);
    calendar_->installEventFilter(this);
}

void DatePopup::open(const QDate& day)
{
    // A popup is a window of its own: it does not inherit the field's locale.
    calendar_->setLocale(field_->locale());
    calendar_->setSelectedDate(day);
    calendar_->setCurrentPage(day.year(), day.month());
    // The size must be settled before place is built from it.
    adjustSize();
    const QPoint below = field_->mapToGlobal(QPoint(0, field_->height()));
    QRect place(below, size());
    if (const QScreen* screen = field_->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.bottom() > room.bottom())
            place.moveBottom(field_->mapToGlobal(QPoint(0, 0)).y() - 1);
        // On a screen spanning 0 to 1919, a popup 250 wide gets a left edge of at most 1670. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow, when the popup is wider than the screen.
        place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width() + 1)));
        place.moveTop(std::max(place.top(), room.top()));
    }
    move(place.topLeft());
    show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

bool DatePopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void DatePopup::pick(const QDate& day)
{
    // The popup closes first, so whatever the callback opens or focuses does not compete with it.
    // picked_ must hold a callable.
    close();
    picked_(day);
}

QIcon calendarIcon()
{
    QPixmap sheet(16, 16);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0, 0, 128));
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.fillRect(x, y, 2, 1, QColor(64, 64, 64));
    return QIcon(sheet);
}

} // namespace stock
