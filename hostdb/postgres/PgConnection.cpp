/*
 * Wraps libpq so that each failure surfaces as a db::DbError and each result frees itself. The
 * constructor either yields a working UTF-8 connection or throws; after that, exec() and query()
 * run statements and pass their results through checkResult(), and scalar() builds on query().
 * Text crosses the boundary as UTF-8 in both directions. The free functions at the end read the
 * results that query() returns.
 */
#include "hostdb/postgres/PgConnection.h"

#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"

#include <libpq-fe.h>
#include <vector>

namespace hostdb::pg {

bool isConnectionString(const QString& text) { return db::isServerConnectionString(text); }

void ResultDeleter::operator()(pg_result* r) const { PQclear(r); }

namespace {

QString serverMessage(const char* raw) { return QString::fromUtf8(raw).trimmed(); }

// A code with a letter, such as 42P01, gives -1, and leading zeros are lost: 08006 becomes 8006.
// Errors raised by libpq itself may carry no SQLSTATE and give -1 too.
int sqlStateCode(pg_result* result)
{
    // The SQLSTATE as a number where it is one (e.g. 42501), else -1.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    bool ok = false;
    const int code = state ? QString::fromLatin1(state).toInt(&ok) : -1;
    return ok ? code : -1;
}

} // namespace

// The destructor does not run when a constructor throws, so the failure paths below call PQfinish
// themselves.
Connection::Connection(const QString& conninfo)
{
    char* parseError = nullptr;
    const QByteArray info = conninfo.toUtf8();
    // Parsing first tells a malformed string apart from a server that cannot be reached. A null
    // result without a message means memory ran out.
    PQconninfoOption* parsed = PQconninfoParse(info.constData(), &parseError);
    if (!parsed) {
        const QString why = parseError ? serverMessage(parseError) : QStringLiteral("out of memory");
        PQfreemem(parseError);
        throw db::DbError(-1, QStringLiteral("Invalid PostgreSQL connection string: %1").arg(why));
    }
    PQconninfoFree(parsed);
    conn_ = PQconnectdb(info.constData());
    // A failed connection still returns an object, which holds the error text; only a lack of
    // memory returns null, and PQfinish accepts that. The message has to be copied before PQfinish
    // frees it.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const QString why = conn_ ? serverMessage(PQerrorMessage(conn_)) : QStringLiteral("out of memory");
        PQfinish(conn_);
        throw db::DbError(-1, QStringLiteral("Cannot connect to the PostgreSQL server: %1").arg(why));
    }
    // Notices (a role already granted, an extension already there) are the
    // server's chatter, not the tool's output.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(conn_, "UTF8") != 0) {
        const QString why = serverMessage(PQerrorMessage(conn_));
        PQfinish(conn_);
        throw db::DbError(-1, QStringLiteral("Cannot use UTF-8 with the PostgreSQL server: %1").arg(why));
    }
}

Connection::~Connection() { PQfinish(conn_); }

// A null result counts as a fatal error. PGRES_COPY_IN passes as success because copyTable()
// starts its load through here. Other states, including an empty query, throw.
void checkResult(pg_conn* conn, pg_result* result, const QString& statement)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN)
        return;
    // A result's own message is preferred; without one, as with a null result, the connection's
    // last message is used.
    const QString message = result && *PQresultErrorMessage(result) ? serverMessage(PQresultErrorMessage(result))
                                                                     : serverMessage(PQerrorMessage(conn));
    throw db::DbError(sqlStateCode(result), message, statement);
}

void Connection::exec(const QString& sql)
{
    // PQexec returns only the last statement's result, but it stops at the first that fails, so
    // checking this one covers them all.
    Result r(PQexec(conn_, sql.toUtf8().constData()));
    checkResult(conn_, r.get(), sql);
}

// The statement must be a single one, since PQexecParams refuses several. The returned Result owns
// its rows and frees them when it goes out of scope.
Result Connection::query(const QString& sql, const QList<std::optional<QString>>& params)
{
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    values.reserve(std::size_t(params.size()));
    for (const auto& p : params) {
        // values keeps the bytes alive that pointers refers to, until the call is over. A missing
        // parameter becomes a null pointer, which is SQL NULL, while an empty string stays an
        // empty text.
        values.push_back(p ? p->toUtf8() : QByteArray());
        pointers.push_back(p ? values.back().constData() : nullptr);
    }
    // Without a list of types the server infers them from the statement, so an ambiguous $1 needs
    // a cast in the SQL. The final 0 asks for results as text.
    Result r(PQexecParams(conn_, sql.toUtf8().constData(), int(params.size()), nullptr, pointers.data(), nullptr,
                          nullptr, 0));
    checkResult(conn_, r.get(), sql);
    return r;
}

std::optional<QString> Connection::scalar(const QString& sql, const QList<std::optional<QString>>& params)
{
    const Result r = query(sql, params);
    if (rowCount(r) == 0 || columnCount(r) == 0 || isNull(r, 0, 0))
        return std::nullopt;
    return text(r, 0, 0);
}

// The returned name already has its double quotes, and inner ones are doubled, so it goes into the
// SQL as it is. Case is kept: a quoted Name is not the same as name.
QString Connection::quoteIdentifier(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn_, utf8.constData(), std::size_t(utf8.size()));
    if (!quoted)
        throw db::DbError(-1, QStringLiteral("Cannot quote the name %1: %2").arg(name, lastError()));
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

// The result includes its quotes: O'Brien comes back as 'O''Brien'. The buffer belongs to libpq
// and is released with PQfreemem once copied.
QString Connection::quoteLiteral(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
    char* quoted = PQescapeLiteral(conn_, utf8.constData(), std::size_t(utf8.size()));
    if (!quoted)
        throw db::DbError(-1, QStringLiteral("Cannot quote a text: %1").arg(lastError()));
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

QString Connection::lastError() const { return serverMessage(PQerrorMessage(conn_)); }

int rowCount(const Result& r) { return PQntuples(r.get()); }
int columnCount(const Result& r) { return PQnfields(r.get()); }
bool isNull(const Result& r, int row, int column) { return PQgetisnull(r.get(), row, column) != 0; }
// Row and column count from 0. NULL gives a null QString and an empty text an empty one, so
// callers that care must use isNull().
QString text(const Result& r, int row, int column)
{
    if (isNull(r, row, column))
        return {};
    return QString::fromUtf8(PQgetvalue(r.get(), row, column), PQgetlength(r.get(), row, column));
}

} // namespace hostdb::pg
