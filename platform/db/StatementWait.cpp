#include "platform/db/StatementWait.h"

#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace db {

namespace {

constexpr int kHookIntervalMs = 100;

// A plain pointer: a thread_local with a destructor would register it at
// first use and keep a plug-in that holds this code loaded after dlclose.
thread_local const StatementWaitHook* current = nullptr;

} // namespace

StatementWaitHook::StatementWaitHook(std::function<void()> hook) : hook_(std::move(hook)), previous_(current)
{
    current = this;
}

StatementWaitHook::~StatementWaitHook() { current = previous_; }

void waitForResult(PGconn* connection)
{
    if (!current)
        return;
    while (PQisBusy(connection)) {
        pollfd p{PQsocket(connection), POLLIN, 0};
        if (p.fd < 0)
            return;
        const int ready = ::poll(&p, 1, kHookIntervalMs);
        if (ready > 0) {
            if (!PQconsumeInput(connection))
                return;
        } else if (ready == 0) {
            (*current)();
        } else if (errno != EINTR) {
            return;
        }
    }
}

} // namespace db
