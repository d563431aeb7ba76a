// Exit rules of a window's fields: the check that runs when the focus leaves
// a field. Leaving by the focus runs the rule as an event handler, once the
// focus change is over; leaving on
// purpose (before a button acts on the window's values) runs it in the
// caller, so a refusal ends the caller too.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace forms {


class FieldExitRules : public QObject {
public:
    explicit FieldExitRules(QWidget* window);

    // rule: throws (usually through ui::refuse) to refuse the field's value.
    void bind(QWidget* field, std::function<void()> rule);

    // Takes the focus away from every control of the window, ending the
    // editing of the focused field. Its exit rule runs first, here: if it
    // throws, the focus stays and the exception goes on to the caller. A
    // handler bound to the field some other way that refuses the value puts
    // the focus back; that, too, ends the caller, silently.
    void leaveField();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::function<void()>* ruleOf(QWidget* widget) const;

    QWidget* window_;
    QHash<QObject*, std::function<void()>> rules_;
    bool leaving_ = false;
};

} // namespace forms
