#include "platform/ui/EnterAsTab.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

bool EnterAsTab::handleEnter(QWidget* focused)
{
    if (!focused)
        return false;
    if (qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused))
        return false; // a new line
    if (auto* view = qobject_cast<QAbstractItemView*>(focused)) {
        const QModelIndex current = view->currentIndex();
        if (!current.isValid() || !view->model())
            return true;
        const int columns = view->model()->columnCount(current.parent());
        const int next = (current.column() + 1) % qMax(columns, 1);
        view->setCurrentIndex(current.sibling(current.row(), next));
        return true;
    }
    // The next widget of the window that Tab would reach.
    QWidget* window = focused->window();
    for (QWidget* next = focused->nextInFocusChain(); next && next != focused; next = next->nextInFocusChain()) {
        if (next->window() == window && next->isVisible() && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto* w = qobject_cast<QWidget*>(watched);
            QWidget* focused = w ? w->window()->focusWidget() : nullptr;
            if (focused == watched && handleEnter(focused))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
