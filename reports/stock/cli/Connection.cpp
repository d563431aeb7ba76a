#include "reports/stock/cli/Connection.h"

#include "hostdb/Routines.h"
#include "module/data/QueryHelpers.h"
#include "module/data/RolePassword.h"
#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace stock::cli {

namespace {

// How the report opens a file. It only reads, so it opens it read-only,
// and a read-only copy serves as well as the plant; the session's TEMP
// tables live apart from the file. A WAL-mode file is read through the
// "-shm" index its readers share with its writers:
// - a copy nobody may write (no write permission for anyone) whose changes
//   are all in it (no "-wal" beside it) cannot change: it is read as
//   immutable, with no index and no file made beside it;
// - beside a "-wal" a writer is (or was) at work: read-only, with its index;
// - a file that may be written but that no one has open: a read-only
//   connection would leave a "-wal" and "-shm" behind that only a writer
//   removes, so it joins as the host's connections do (read-write, which
//   removes both when it closes), and writes nothing to the file.
enum class OpenMode { ReadOnly, Immutable, AsTheHost };

OpenMode openModeOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenMode::ReadOnly;
    const QByteArray header = file.read(20);
    const bool wal = header.size() == 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2;
    if (!wal || QFileInfo::exists(path + QStringLiteral("-wal")))
        return OpenMode::ReadOnly;
    constexpr QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.permissions() & writable ? OpenMode::AsTheHost : OpenMode::Immutable;
}

hostdb::SqliteHandle openForReading(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' does not exist").arg(path));
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const OpenMode mode = openModeOf(absolute);
    if (mode == OpenMode::AsTheHost)
        return hostdb::openDatabase(path);
    QByteArray uri = "file:" + QUrl::toPercentEncoding(absolute, "/") + "?mode=ro";
    if (mode == OpenMode::Immutable)
        uri += "&immutable=1";
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    hostdb::SqliteHandle handle(raw);
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw db::DbError(rc, QStringLiteral("Cannot open database file '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 30000);
    hostdb::installRoutines(raw);
    return handle;
}

} // namespace

Connection::Connection(const QString& database, const QString& user, std::optional<double> currentCompany)
{
    const bool onServer = db::isServerConnectionString(database);
    if (onServer && !user.isEmpty())
        throw db::DbError(0, QStringLiteral("On a database server the session's user is the connection's own login "
                                            "(user= in the connection string); --user is for a database file"));
    if (!onServer) {
        handle_ = openForReading(database);
        if (!user.isEmpty())
            hostdb::setSessionUser(handle_.get(), user);
    }
    database_ = std::make_unique<db::Database>(QString::fromLatin1(module::kDatabaseName));
    database_->setTranslator(std::make_shared<sql::OracleTranslator>());
    if (onServer) {
        database_->setParams({QStringLiteral("SERVER NAME=") + database});
        database_->open();
    } else {
        database_->attachHandle(handle_.get());
    }

    // On a server the login's own authentication admits the session and the
    // server checks that it may take the role; the embedded file checks the
    // installation's role password instead.
    module::takeModuleRole(*database_, !onServer);
    {
        db::Query q(database_.get());
        q.setText(QStringLiteral("BEGIN VORNA.SET_NLS_PARAMETERS; END;"));
        q.exec();
    }
    if (currentCompany) {
        db::Query q(database_.get());
        q.setText(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;"));
        q.setFloat(QStringLiteral("empresa"), *currentCompany);
        q.exec();
    }
}

Connection::~Connection()
{
    database_->close();
}

} // namespace stock::cli
