// Opening and walking a 1,000,000-row, five-column result through Query,
// against raw sqlite3_step reading the same columns of the same statement.
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The fill script in main spells out the same 1000000, so the two must change together: this
// constant only feeds the printed row count and the bytes per row.
constexpr int kRows = 1000000;
const char* kSelect = "select id, code, qty, made, name from t";

// Adds to the caller's checksum instead of starting it at zero, so a repeated run needs a reset in
// between. Preparing and finalizing count towards the time.
double rawWalk(sqlite3* h, double& checksum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, kSelect, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // For the first row this adds 1 + 1 + 0.25 + 45001 + 7 ("label 1") = 45010.25.
        checksum += sqlite3_column_int64(s, 0) + sqlite3_column_int64(s, 1) + sqlite3_column_double(s, 2)
            + sqlite3_column_double(s, 3) + sqlite3_column_bytes(s, 4);
        (void)sqlite3_column_text(s, 4);
    }
    sqlite3_finalize(s);
    return timer.nsecsElapsed() / 1e6;
}

// Times the set-up and the open as well as the walk. The buffer size has to be read while q is
// still alive.
double queryWalk(db::Database& d, bool uniDirectional, double& checksum, std::size_t& memory)
{
    QElapsedTimer timer;
    timer.start();
    db::Query q(&d);
    q.setUniDirectional(uniDirectional);
    q.setText(kSelect);
    q.open();
    for (; !q.eof(); q.next()) {
        checksum += q.field(0).asInteger() + q.field(1).asInteger() + q.field(2).asFloat() + q.field(3).asFloat()
            + q.field(4).asString().size();
    }
    memory = q.bufferMemory();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main()
{
    sqlite3* h = nullptr;
    sqlite3_open(":memory:", &h);
    sqlite3_exec(h, "create table t (id INTEGER, code INTEGER, qty NUMBER, made DATE, name VARCHAR2(20));"
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000)"
                    " insert into t select i, i % 977, i * 0.25, 45000 + i % 400, 'label ' || (i % 5000) from n;",
                 nullptr, nullptr, nullptr);
    db::Database d("Bench_DB");
    // A ":memory:" database belongs to its one connection, so Query has to work on this same
    // handle to see the table.
    d.attachHandle(h);

    double rawSum = 0, bufferedSum = 0, forwardSum = 0;
    std::size_t memory = 0, forwardMemory = 0;
    rawWalk(h, rawSum); // warm the page cache once
    // Drops the warm-up's sum; otherwise the raw total would count the rows twice and the
    // comparison below would fail.
    rawSum = 0;
    const double raw = rawWalk(h, rawSum);
    const double forward = queryWalk(d, true, forwardSum, forwardMemory);
    const double buffered = queryWalk(d, false, bufferedSum, memory);
    std::printf("rows: %d, columns: 5\n", kRows);
    std::printf("raw sqlite3_step:             %8.1f ms\n", raw);
    std::printf("Query, unidirectional walk:   %8.1f ms  ratio %.2f (target <= 1.5)\n", forward, forward / raw);
    std::printf("Query, buffered open + walk:  %8.1f ms  ratio %.2f\n", buffered, buffered / raw);
    std::printf("buffered memory: %.1f MiB, %.1f bytes per row; unidirectional: %.1f MiB\n", memory / 1048576.0,
                double(memory) / kRows, forwardMemory / 1048576.0);
    // Exact comparison of doubles works here because each term is a multiple of 0.25 and the
    // total, about 6.7e11, is far below where a double loses quarters.
    const bool same = rawSum == bufferedSum && rawSum == forwardSum;
    std::printf("checksums %s\n", same ? "match" : "DIFFER");
    d.close();
    sqlite3_close(h);
    return same ? 0 : 1;
}
