/*
 * Runs event handlers behind a barrier for exceptions and keeps track of the objects the module
 * must delete. dispatch() swallows SilentAbort, passes standard exceptions to handleException()
 * and logs the rest; that method uses the installed handler or falls back on a log line. Objects
 * are held by QPointer, so one deleted elsewhere, say by its Qt parent, leaves a null entry
 * instead of a dangling one.
 */
#include "platform/ui/Application.h"
#include "platform/ui/SilentAbort.h"

#include <QDebug>

namespace ui {

Application& Application::instance()
{
    static Application app;
    return app;
}

bool Application::dispatch(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        handleException(e);
        return false;
    } catch (...) {
        qWarning("Unknown exception in an event handler");
        return false;
    }
}

void Application::handleException(const std::exception& e)
{
    // A failure of the error dialog itself must still not escape.
    try {
        if (handler_)
            handler_(e);
        else
            defaultHandler(e);
    } catch (const std::exception& inner) {
        qWarning("Exception handler failed: %s (while handling: %s)", inner.what(), e.what());
    }
}

void Application::defaultHandler(const std::exception& e)
{
    qWarning("Unhandled exception: %s", e.what());
}

void Application::own(QObject* object)
{
    owned_.emplace_back(object);
}

void Application::release(QObject* object)
{
    for (auto it = owned_.begin(); it != owned_.end(); ++it) {
        if (*it == object) {
            owned_.erase(it);
            break;
        }
    }
    delete object;
}

void Application::freeOwned()
{
    while (!owned_.empty()) {
        QPointer<QObject> w = owned_.back();
        // Removed before the delete, so that a destructor that calls own() or release() finds a
        // consistent list.
        owned_.pop_back();
        delete w.data();
    }
}

int Application::ownedCount() const
{
    // Null entries stay in the list after their objects die, so its size could be too high.
    int n = 0;
    for (const auto& w : owned_)
        n += w ? 1 : 0;
    return n;
}

} // namespace ui
