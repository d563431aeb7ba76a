// Waiting on a database server that is running a statement. A thread that
// must stay responsive meanwhile (a window that takes Esc to cancel) sets a
// hook for the time it runs statements; the hook is called every tenth of a
// second until the server answers, and may cancel the statement.
#pragma once

#include <functional>

struct pg_conn;

namespace db {

class StatementWaitHook {
public:
    // Sets the calling thread's hook; the previous one comes back when this goes.
    explicit StatementWaitHook(std::function<void()> hook);
    ~StatementWaitHook();
    StatementWaitHook(const StatementWaitHook&) = delete;
    StatementWaitHook& operator=(const StatementWaitHook&) = delete;

    void operator()() const { hook_(); }

private:
    std::function<void()> hook_;
    const StatementWaitHook* previous_;
};

// Returns when the connection's next result can be read without blocking,
// or at once when the thread has no hook (the read then blocks), or when
// the connection fails (the read then reports it).
void waitForResult(pg_conn* connection);

} // namespace db
