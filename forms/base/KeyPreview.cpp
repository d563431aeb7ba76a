// Key preview through event filters on every control of the window.
#include "forms/base/KeyPreview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

KeyPreview::KeyPreview(QWidget* window, Handler handler) : QObject(window), window_(window), handler_(std::move(handler))
{
    watch(window);
}

void KeyPreview::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::KeyPress: {
        // A key reaches the focused control first and may then travel up to
        // its parents; the window sees it once, at the focused control.
        QWidget* focused = window_->focusWidget();
        if (watched == focused && static_cast<QWidget*>(watched)->window() == window_)
            return handler_(focused, static_cast<QKeyEvent*>(event));
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
