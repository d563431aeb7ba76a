/*
 * Keeps generated databases on disk between runs and decides whether a kept one can be used again.
 * The file name carries the label count and, when given, the day, so different sizes and days live
 * side by side. An existing file is compared, by schema text alone, with a small probe database
 * made by the same create function; its rows play no part. A match returns the path at once, while
 * a mismatch removes the file and falls through to the path taken for a missing one.
 */
#include "bench/plants/CachedPlant.h"

#include "hostdb/HostDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace benchplant {
namespace {

// The stored definitions of every table, view, index and trigger, in a
// stable order; empty when the file cannot be read.
QString schemaOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString schema;
    // Opening read-only makes a missing file an error; a plain open would create an empty database
    // there.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Indexes that SQLite makes for a UNIQUE or PRIMARY KEY constraint have a null sql;
        // coalesce keeps them in the comparison by type and name.
        const char* sql = "SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c)
                    schema += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))) + '\n';
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return schema;
}

void create(const QString& path, qint64 labels, const QString& rolePassword, const QDate& today = {})
{
    hostdb::CreateOptions options;
    options.settings.rolePassword = rolePassword;
    options.sample.labels = labels;
    if (today.isValid())
        options.sample.today = today;
    hostdb::createDatabase(path, options);
}

// What the stand-in creates today, read off a small plant made for the purpose.
const QString& currentSchema(const QString& rolePassword)
{
    // The static runs its initializer once per process, so the probe is paid for on the first
    // call, and the rolePassword of later calls is not looked at. The schema is copied into a
    // string before the temporary directory goes.
    static const QString schema = [&] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("probe.db"));
        create(path, 100, rolePassword);
        return schemaOf(path);
    }();
    return schema;
}

} // namespace

QString cachedPlant(qint64 labels, const QString& rolePassword)
{
    return cachedPlant(labels, rolePassword, QDate());
}

QString cachedPlant(qint64 labels, const QString& rolePassword, const QDate& today)
{
    const QString dir = qEnvironmentVariable("EST03_BENCH_CACHE", QStringLiteral("/tmp/est03-bench"));
    QDir().mkpath(dir);
    const QString name = today.isValid() ? QStringLiteral("plant-%1-%2.db").arg(labels).arg(today.toString(u"yyyyMMdd"))
                                         : QStringLiteral("plant-%1.db").arg(labels);
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path)) {
        if (schemaOf(path) == currentSchema(rolePassword))
            return path;
        std::printf("%s is out of date with the stand-in's schema; making it again\n", qPrintable(path));
        QFile::remove(path);
    }
    QElapsedTimer t;
    t.start();
    create(path, labels, rolePassword, today);
    std::printf("generated %lld labels in %.1f s into %s\n", static_cast<long long>(labels), t.elapsed() / 1000.0,
                qPrintable(path));
    return path;
}

} // namespace benchplant
