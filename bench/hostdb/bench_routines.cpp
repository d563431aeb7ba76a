// What the stand-in's routines cost, measured in one run on the fixture
// database:
// - the role check (host_set_role with the right password), in seconds per
//   check: a fixed cost a report run pays once per connection;
// - a routine that reads a table per call (the contract reference, once per
//   row of a statement), per call, against a raw prepared sqlite3_stmt doing
//   the same look-up (bind, step, read, reset); beside it the routine as it
//   was before it kept its statement (a copy of that body, registered here
//   under another name: it compiles the look-up on every call).
// The per-call loops run interleaved, paired round by round; each ratio is
// the median of the rounds' ratios.
#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteUtil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kCalls = 20000;
constexpr int kRounds = 9;
constexpr int kRoleChecks = 5;
const char* kLookup = "SELECT numero_referencia_cliente FROM vorna_ven__ordem_venda WHERE id_ordem_venda = ?";

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The routine's body before it kept its statement.
void compilingReference(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        hostdb::Statement q(sqlite3_context_db_handle(ctx), QString::fromLatin1(kLookup));
        q.bind(1, sqlite3_value_double(argv[0]));
        const QString reference = q.step() ? q.text(0) : QString();
        const QByteArray utf8 = reference.toUtf8();
        if (utf8.isEmpty())
            sqlite3_result_null(ctx);
        else
            sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// kCalls calls of a routine in one statement, as a report's rows make them.
double routineNs(sqlite3* db, const char* routine, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    hostdb::Statement q(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                           " SELECT length(%2(500 + i % 2)) FROM n")
                                .arg(kCalls)
                                .arg(QLatin1String(routine)));
    while (q.step())
        sum += q.integer(0);
    return double(timer.nsecsElapsed()) / kCalls;
}

// The same look-ups through one prepared statement.
double rawNs(sqlite3* db, qint64& sum)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kLookup, -1, &s, nullptr);
    for (int i = 1; i <= kCalls; ++i) {
        sqlite3_bind_int64(s, 1, 500 + i % 2);
        if (sqlite3_step(s) == SQLITE_ROW)
            sum += sqlite3_column_bytes(s, 0);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return double(timer.nsecsElapsed()) / kCalls;
}

double roleCheckSeconds(sqlite3* db, const QString& password)
{
    std::vector<double> seconds;
    hostdb::Statement check(db, QStringLiteral("SELECT host_set_role('VORNA_USER', ?)"));
    for (int i = 0; i < kRoleChecks; ++i) {
        QElapsedTimer timer;
        timer.start();
        check.bind(1, password).run();
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    return median(seconds);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    const QString password = QStringLiteral("Bench-Role-Password-1");
    hostdb::CreateOptions options;
    options.settings.rolePassword = password;
    options.data = hostdb::CreateOptions::Data::Fixture;
    hostdb::createDatabase(path, options);
    hostdb::SqliteHandle conn = hostdb::openDatabase(path);
    sqlite3* db = conn.get();

    std::printf("role check (host_set_role, PBKDF2): %.3f s per check (median of %d)\n", roleCheckSeconds(db, password),
                kRoleChecks);

    sqlite3_create_function(db, "bench_compiling_reference", 1, SQLITE_UTF8, nullptr, compilingReference, nullptr, nullptr);
    const char* kept = "vorna_pcp__numero_referencia_cliente";
    const char* compiling = "bench_compiling_reference";
    qint64 routineSum = 0, rawSum = 0, compiledSum = 0;
    routineNs(db, kept, routineSum); // warm up: the routine's statement is kept from here on
    routineNs(db, compiling, compiledSum);
    rawNs(db, rawSum);
    routineSum = rawSum = compiledSum = 0;
    std::vector<double> routine, raw, compiled, ours, before;
    for (int round = 0; round < kRounds; ++round) {
        routine.push_back(routineNs(db, kept, routineSum));
        raw.push_back(rawNs(db, rawSum));
        compiled.push_back(routineNs(db, compiling, compiledSum));
        ours.push_back(routine.back() / raw.back());
        before.push_back(compiled.back() / raw.back());
    }
    std::printf("calls per loop: %d, rounds: %d\n", kCalls, kRounds);
    std::printf("routine, statement kept:          %8.0f ns per call\n", median(routine));
    std::printf("routine, compiled per call:       %8.0f ns per call\n", median(compiled));
    std::printf("raw prepared sqlite3_stmt:        %8.0f ns per call\n", median(raw));
    std::printf("ratio kept / raw prepared:        %.2f\n", median(ours));
    std::printf("ratio compiled per call / raw:    %.2f\n", median(before));
    const bool same = routineSum == rawSum && rawSum == compiledSum;
    std::printf("checksums %s\n", same ? "match" : "DIFFER");
    return same ? 0 : 1;
}
