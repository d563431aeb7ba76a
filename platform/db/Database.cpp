#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"
#include "platform/db/Query.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/SqliteBackend.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {
std::vector<Database*>& registry()
{
    static std::vector<Database*> all;
    return all;
}
}

Database::Database(const QString& name) : name_(name) { registry().push_back(this); }

Database::~Database()
{
    close();
    // Queries that outlive us must not reach back into a dead object.
    for (Query* q : std::set<Query*>(queries_))
        q->forgetDatabase();
    std::erase(registry(), this);
}

Database* Database::find(const QString& name)
{
    for (Database* db : registry())
        if (db->name_.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void Database::setParamsText(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    params_ = lines;
}

std::optional<QString> Database::param(const QString& name) const
{
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

void Database::attachHandle(sqlite3* handle)
{
    close();
    if (!handle)
        throw DbError(SQLITE_MISUSE, QStringLiteral("No connection handle was given to database %1").arg(name_));
    setConnection(std::make_unique<SqliteConnection>(handle, false, translator_));
}

void Database::attachPostgres(pg_conn* connection)
{
    close();
    if (!connection)
        throw DbError(SQLITE_MISUSE, QStringLiteral("No server connection was given to database %1").arg(name_));
    setConnection(std::make_unique<PgConnection>(connection, false, translator_));
}

void Database::setConnection(std::unique_ptr<Connection> connection)
{
    connection_ = std::move(connection);
    running_.store(connection_.get());
}

void Database::open()
{
    if (connection_)
        return;
    const auto file = param(QStringLiteral("SERVER NAME"));
    if (!file || file->isEmpty())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Database %1 has no SERVER NAME parameter").arg(name_));
    if (isServerConnectionString(*file))
        setConnection(PgConnection::open(*file, translator_));
    else
        setConnection(SqliteConnection::openFile(*file, translator_));
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::close()
{
    endReadSnapshot();
    closeDatasets();
    // Statements belong to the connection: they go before it does.
    for (Query* q : std::set<Query*>(queries_))
        q->releaseStatements();
    running_.store(nullptr);
    connection_.reset();
    valueLists_ = {}; // the session's lists go with it, as its TEMP table would
}

void Database::closeDatasets()
{
    for (Query* q : std::set<Query*>(queries_))
        q->close();
}

Connection& Database::connection()
{
    if (!connection_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Database %1 is not connected").arg(name_));
    return *connection_;
}

sqlite3* Database::handle() const
{
    const auto* c = dynamic_cast<const SqliteConnection*>(connection_.get());
    return c ? c->handle() : nullptr;
}

pg_conn* Database::postgresHandle() const
{
    const auto* c = dynamic_cast<const PgConnection*>(connection_.get());
    return c ? c->handle() : nullptr;
}

bool Database::isStandby()
{
    auto* c = dynamic_cast<PgConnection*>(&connection());
    return c && c->isStandby();
}

void Database::endReadSnapshot() noexcept
{
    if (snapshot_)
        snapshot_->end();
}

void Database::cancelRunningStatement()
{
    if (Connection* c = running_.load())
        c->cancel();
}

} // namespace db
