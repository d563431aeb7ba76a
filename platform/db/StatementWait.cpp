#include "platform/db/StatementWait.h"

#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace db {

namespace {

constexpr int kHookIntervalMs = 100;

thread_local std::function<void()> waitHook;

} // namespace

StatementWaitHook::StatementWaitHook(std::function<void()> hook) : previous_(std::move(waitHook))
{
    waitHook = std::move(hook);
}

StatementWaitHook::~StatementWaitHook() { waitHook = std::move(previous_); }

void waitForResult(PGconn* connection)
{
    if (!waitHook)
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
            waitHook();
        } else if (errno != EINTR) {
            return;
        }
    }
}

} // namespace db
