// The silent abort: thrown after a user error has been answered with a
// message box, it ends the event handler and is swallowed by the dispatcher.
#pragma once

#include <exception>

namespace ui {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Throws the silent abort (the old toolkit's Abort).
[[noreturn]] inline void abortSilently() { throw SilentAbort(); }

} // namespace ui
