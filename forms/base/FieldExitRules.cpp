// Exit rules: focus-out handlers, and the deliberate leave of the focused field.
#include "forms/base/FieldExitRules.h"

#include "platform/ui/Application.h"
#include "platform/ui/SilentAbort.h"

#include <QFocusEvent>
#include <QWidget>

namespace forms {

FieldExitRules::FieldExitRules(QWidget* window) : QObject(window), window_(window) {}

void FieldExitRules::bind(QWidget* field, std::function<void()> rule)
{
    if (!rules_.contains(field)) {
        field->installEventFilter(this);
        connect(field, &QObject::destroyed, this, [this, field] { rules_.remove(field); });
    }
    rules_.insert(field, std::move(rule));
}

const std::function<void()>* FieldExitRules::ruleOf(QWidget* widget) const
{
    // The focus may sit in an inner part of a compound editor (a combo box's line edit).
    for (QWidget* w = widget; w && w != window_; w = w->parentWidget()) {
        auto it = rules_.constFind(w);
        if (it != rules_.constEnd())
            return &it.value();
    }
    return nullptr;
}

void FieldExitRules::leaveField()
{
    QPointer<QWidget> focused = window_->focusWidget();
    if (!focused)
        return;
    if (const auto* rule = ruleOf(focused)) {
        const auto copy = *rule; // the rule may rebind itself
        copy();
    }
    leaving_ = true;
    focused->clearFocus();
    leaving_ = false;
    if (focused && window_->focusWidget())
        ui::abortSilently();
}

bool FieldExitRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !leaving_) {
        // Switching windows or opening a menu does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Run once the focus change is over: a refusal opens a message box
            // and puts the focus back, neither of which a focus change in
            // progress takes well.
            if (rules_.contains(watched)) {
                QPointer<QObject> field = watched;
                QMetaObject::invokeMethod(
                    this,
                    [this, field] {
                        if (!field || !rules_.contains(field))
                            return;
                        const auto rule = rules_.value(field);
                        ui::Application::instance().dispatch(rule);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
