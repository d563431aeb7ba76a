// The calendar that drops down from a date field: a month grid in a popup
// under the field. A picked day is handed back; Esc or a click elsewhere
// closes it with nothing picked.
#pragma once

#include <QDate>
#include <QFrame>
#include <QIcon>
#include <functional>

class QCalendarWidget;

namespace stock {

class DatePopup : public QFrame {
    Q_OBJECT
public:
    // picked receives the day chosen by a click, Enter or a double click.
    DatePopup(QWidget* field, std::function<void(const QDate&)> picked);
    // Shows the month of day with day selected, under the field (above it
    // when the screen has no room below), in the field's locale.
    void open(const QDate& day);
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QDate& day);

    QWidget* field_;
    QCalendarWidget* calendar_;
    std::function<void(const QDate&)> picked_;
};

// The small calendar drawn on a date field's button.
QIcon calendarIcon();

} // namespace stock
