// Run control: signal handlers that only set a flag and ask the database
// server to stop the running statement (all a handler may safely do), and a
// progress line rewritten in place with a carriage return.
#include "reports/stock/cli/RunControl.h"

#include "platform/db/Database.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace stock::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

std::atomic<db::Database*> cancelled{nullptr};
static_assert(std::atomic<db::Database*>::is_always_lock_free);

extern "C" void onInterrupt(int signal)
{
    interrupted = signal;
    if (db::Database* d = cancelled.load())
        d->cancelRunningStatement();
}

} // namespace

InterruptFlag::InterruptFlag()
{
    interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

InterruptFlag::~InterruptFlag()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptFlag::raised() const { return interrupted != 0; }
int InterruptFlag::signal() const { return int(interrupted); }

StatementCanceller::StatementCanceller(db::Database& database) { cancelled = &database; }
StatementCanceller::~StatementCanceller() { cancelled = nullptr; }

ProgressLine::ProgressLine(bool quiet, bool force) : shown_(!quiet && (force || isatty(STDERR_FILENO))) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::show(const QString& text)
{
    if (!shown_)
        return;
    const QByteArray line = text.toLocal8Bit();
    // Pad over what a longer previous text left.
    std::fprintf(stderr, "\r%s%*s", line.constData(), std::max(0, width_ - int(line.size())), "");
    std::fflush(stderr);
    width_ = int(line.size());
    dirty_ = true;
}

void ProgressLine::finish()
{
    if (!dirty_)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    dirty_ = false;
    width_ = 0;
}

} // namespace stock::cli
