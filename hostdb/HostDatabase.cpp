// Creation runs with the journal off and a large cache: the file is a
// temporary one beside the real target until it is synced and renamed into
// place, so a crash or a full disk leaves no file that later runs would
// take for a complete database; the next create removes such leftovers.
#include "hostdb/HostDatabase.h"
#include "hostdb/Fixture.h"
#include "hostdb/Routines.h"
#include "hostdb/Schema.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"
#include "platform/io/LinkTarget.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace hostdb {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// Long enough for a writer to wait out another one's transaction; readers
// never wait, the files being in WAL mode.
constexpr int kBusyTimeoutMs = 30000;

SqliteHandle openFile(const QString& path, int flags)
{
    sqlite3* raw = nullptr;
    // An absolute name is never read as a "file:" URI.
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    SqliteHandle handle(raw);
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw db::DbError(rc, QStringLiteral("Cannot open database file '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    installRoutines(raw);
    return handle;
}


// Temporaries are named after the process that builds them, so that a later
// create can tell a killed one's leftovers from a running one's file.
constexpr const char* kTemporaryPrefix = ".est03-create-";

QString temporaryFor(const QString& target)
{
    return QStringLiteral("%1/%2%3-%4.tmp")
        .arg(QFileInfo(target).absolutePath(), QLatin1String(kTemporaryPrefix))
        .arg(::getpid())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

void removeStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QLatin1String(kTemporaryPrefix) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.mid(int(qstrlen(kTemporaryPrefix))).section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // its builder is still running (or not ours to judge)
        QFile::remove(dir.filePath(name));
    }
}

[[noreturn]] void failCreate(const QString& path, const QString& what, int error)
{
    throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Cannot create '%1': %2: %3").arg(path, what, QString::fromLocal8Bit(std::strerror(error))));
}

void syncOrFail(const QString& path, const QString& shownPath, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        failCreate(shownPath, QStringLiteral("cannot sync"), errno);
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        failCreate(shownPath, QStringLiteral("cannot sync"), error);
    }
    ::close(fd);
}

} // namespace

SqliteHandle openDatabase(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' does not exist").arg(path));
    return openFile(path, SQLITE_OPEN_READWRITE);
}

void populateDatabase(sqlite3* db, const CreateOptions& options)
{
    installRoutines(db);
    createSchema(db);
    {
        Transaction tx(db);
        writeInstallSettings(db, options.settings);
        tx.commit();
    }
    switch (options.data) {
    case CreateOptions::Data::Sample:
        generateSampleData(db, options.sample);
        // The plant's today is the database's: SYSDATE reads that day at
        // creation, and the sample's ages stay put whatever the machine's date.
        setClockOffset(db, double(QDate::currentDate().daysTo(options.sample.today)) * 86400.0);
        break;
    case CreateOptions::Data::Fixture: buildFixture(db); break;
    case CreateOptions::Data::None: break;
    }
    finishSchema(db);
    createSessionTables(db);
}

void createDatabase(const QString& path, const CreateOptions& options)
{
    const QString target = io::linkTarget(path);
    if (QFileInfo::exists(target))
        throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' already exists").arg(path));
    const QString folder = QFileInfo(target).absolutePath();
    removeStaleTemporaries(folder);
    const QString temporary = temporaryFor(target);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Readable by its owner only: made here, as SQLite would follow the umask.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        failCreate(path, QStringLiteral("cannot make a file in its folder"), errno);
    ::close(fd);
    try {
        {
            SqliteHandle handle = openFile(temporary, SQLITE_OPEN_READWRITE);
            execScript(handle.get(), QStringLiteral(
                "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;"
                " PRAGMA temp_store = MEMORY;"));
            populateDatabase(handle.get(), options);
            execScript(handle.get(), QStringLiteral("PRAGMA journal_mode = WAL;"));
        }
        // Built without syncs: it reaches the disk before its name appears.
        syncOrFail(temporary, path, O_RDONLY);
        const QByteArray targetName = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, temporaryName.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
            if (error == EEXIST)
                throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' already exists").arg(path));
            if (error != EINVAL || ::rename(temporaryName.constData(), targetName.constData()) != 0)
                failCreate(path, QStringLiteral("cannot move the new file into place"), error == EINVAL ? errno : error);
        }
        syncOrFail(folder, path, O_RDONLY | O_DIRECTORY);
    } catch (...) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temporary + QLatin1String(suffix));
        throw;
    }
}

} // namespace hostdb
