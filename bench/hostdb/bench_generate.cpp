// Generates the sample plant (1,000,000 labels unless a count is given) into
// a temporary file and prints the time, the file size, and the ratio to the
// raw library inserting as many rows of the label table's width in one
// transaction, measured in the same run.
#include "hostdb/HostDatabase.h"
#include "hostdb/Routines.h"
#include "hostdb/SampleData.h"
#include "hostdb/Schema.h"
#include "hostdb/SqliteUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Times the inserts and their commit only; opening the file and creating the table come before the
// clock starts.
qint64 rawInsertMs(const QString& path, qint64 rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // With no journal there is nothing to roll back to, and no sync waits for the disk: acceptable
    // for a file that is thrown away.
    hostdb::execScript(db, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
    QString columns;
    QString marks;
    for (int c = 1; c <= 28; ++c) {
        // The separator goes before each column but the first, giving "c1 NUMBER, c2 NUMBER" and
        // so on, with "?, ?" growing in step so marks and columns agree.
        columns += QStringLiteral("%1c%2 NUMBER").arg(c == 1 ? QString() : QStringLiteral(", ")).arg(c);
        marks += c == 1 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    hostdb::execScript(db, QStringLiteral("CREATE TABLE t (%1)").arg(columns));
    QElapsedTimer timer;
    timer.start();
    {
        // Without one enclosing transaction, each insert would commit by itself. The block also
        // ends the statement before sqlite3_close, which refuses to close while one is open.
        hostdb::Transaction tx(db);
        hostdb::Statement insert(db, QStringLiteral("INSERT INTO t VALUES (%1)").arg(marks));
        for (qint64 r = 0; r < rows; ++r) {
            // Row 0 holds 1 to 28, row 1 holds 2 to 29.
            for (int c = 1; c <= 28; ++c)
                insert.bind(c, double(r + c));
            insert.run();
        }
        tx.commit();
    }
    const qint64 ms = timer.elapsed();
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 labels; the divisions in the printout are guarded against
    // zero.
    const qint64 labels = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.db"));

    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("bench-only-password");
    options.sample.labels = labels;
    options.sample.seed = 1;
    QElapsedTimer timer;
    timer.start();
    hostdb::createDatabase(path, options);
    const qint64 createMs = timer.elapsed();
    const qint64 bytes = QFileInfo(path).size();

    // The same work by phase, on a second file: where the time goes.
    qint64 loadMs = 0, finishMs = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("phases.db")).toUtf8().constData(), &db);
        // A negative cache size is in KiB, so this is 256 MiB.
        hostdb::execScript(db, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;"));
        hostdb::installRoutines(db);
        hostdb::createSchema(db);
        hostdb::writeInstallSettings(db, options.settings);
        // Restarting here keeps routines, schema and settings out of both phases.
        timer.restart();
        hostdb::generateSampleData(db, options.sample);
        // restart() returns the time since the last start and begins the next phase at once, so no
        // gap falls between load and finish.
        loadMs = timer.restart();
        hostdb::finishSchema(db);
        finishMs = timer.elapsed();
        sqlite3_close(db);
    }

    const qint64 rawMs = rawInsertMs(dir.filePath(QStringLiteral("raw.db")), labels);
    // 1,000,000 labels in 20,000 ms would print as 50000 labels/s; MB here means 1048576 bytes.
    std::printf("sample plant: %lld labels in %.2f s (%.0f labels/s), file %.1f MB (%.0f bytes/label)\n",
                static_cast<long long>(labels), createMs / 1000.0, labels * 1000.0 / std::max<qint64>(createMs, 1),
                bytes / 1048576.0, double(bytes) / std::max<qint64>(labels, 1));
    std::printf("phases: load %.2f s, indexes, triggers and statistics %.2f s\n", loadMs / 1000.0, finishMs / 1000.0);
    // The ratio uses the whole createDatabase time, not the sum of the two phases.
    std::printf("raw insert of %lld 28-column rows: %.2f s; sample plant / raw insert: %.2f\n",
                static_cast<long long>(labels), rawMs / 1000.0, double(createMs) / std::max<qint64>(rawMs, 1));
    return 0;
}
