// The small controls the EST03 panel is made of: a code field with its
// lookup button and description label, a masked date field that may stay
// empty, a list memo whose Enter moves on, and a radio group with an item
// index, as the design's controls behaved.
#pragma once

#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <optional>

namespace stock {

// The input rule of a code field's edit.
enum class Input { Free, Digits, DigitsAndMinus };

// Applies an input rule: keys outside it are dropped.
void setInputRule(QLineEdit* edit, Input rule);

// The lookup button beside a code field.
QToolButton* lookupButton(QWidget* parent, const QString& name);

// The bold navy description label to the right of a lookup button.
QLabel* descriptionLabel(QWidget* parent, const QString& name, const QString& text = {});

class DatePopup;

// A date typed through the mask dd/mm/yyyy; empty until a whole valid date
// is typed. Its calendar button (placed beside it by the panel), or
// Alt+Down, drops a calendar down; the day picked there is entered as if
// typed.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(QWidget* parent, const QString& name);
    std::optional<QDate> date() const;
    void setDate(const std::optional<QDate>& date);
    QSize sizeHint() const override;
    // Opens the calendar on the field's date, or on today while it has none.
    void openCalendar();
    // The calendar, while one has been opened; null before.
    DatePopup* calendarPopup() const { return popup_; }
    // Enabled with the field; it takes no focus, so Tab skips it.
    QToolButton* calendarButton() const { return calendarButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void enter(const QDate& day);

    QToolButton* calendarButton_;
    DatePopup* popup_ = nullptr;
};

// A list of values, one a line. Enter does not make a new line: it moves
// the focus on, as in the two lists that lookups fill.
class ListMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    ListMemo(QWidget* parent, const QString& name);
    // Adds each value as a new last line; the lines already there stay.
    void appendLines(const QStringList& values);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A titled group of radio buttons in columns, read by item index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);
    QAbstractButton* item(int index) const { return buttons_.button(index); }

signals:
    void clicked(int index);

private:
    QButtonGroup buttons_;
};

} // namespace stock
