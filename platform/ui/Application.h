// The module's application object: it owns the module's windows and routes
// every exception that escapes an event handler to the installed handler
// (the error dialog). Nothing thrown inside a handler crosses Qt's event loop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace ui {

class Application {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    static Application& instance();

    // Runs one event handler. The silent abort is swallowed; any other
    // exception goes to the handler, or to the default one when none is set.
    // Returns false when the handler did not run to its end.
    bool dispatch(const std::function<void()>& handler);

    // Hands an exception caught elsewhere to the handler, as dispatch does.
    void handleException(const std::exception& e);

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    void clearExceptionHandler() { handler_ = nullptr; }
    bool hasExceptionHandler() const { return static_cast<bool>(handler_); }

    // Windows and data modules owned by the module; freed by freeOwned()
    // unless freed first.
    template <class W, class... Args>
    W* createForm(Args&&... args)
    {
        auto* w = new W(std::forward<Args>(args)...);
        own(w);
        return w;
    }
    void own(QObject* object);
    // Frees one owned object now (a no-op for an object already gone).
    void release(QObject* object);
    // Frees every object still owned, newest first.
    void freeOwned();
    int ownedCount() const;

    // The window handle of the old toolkit: here only a flag, set by DBSync.
    void createHandle() { handleCreated_ = true; }
    bool handleCreated() const { return handleCreated_; }

private:
    Application() = default;
    void defaultHandler(const std::exception& e);

    ExceptionHandler handler_;
    std::vector<QPointer<QObject>> owned_;
    bool handleCreated_ = false;
};

// Connects a Qt signal to a handler that runs through the dispatcher.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler](auto&&... args) {
        Application::instance().dispatch([&] {
            // A handler may take the signal's arguments or none of them.
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}

} // namespace ui
