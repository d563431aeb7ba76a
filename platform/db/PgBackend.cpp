#include "platform/db/PgBackend.h"
#include "platform/db/PgCursor.h"
#include "platform/db/PgErrors.h"
#include "platform/db/Translator.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace db {

namespace {

constexpr int kCannotConnect = 12541; // the host database's "no listener"

// Refuses a connection string that carries a password.
void checkNoPassword(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw DbError(0, QStringLiteral("Invalid database server connection string: %1").arg(message));
    }
    bool hasPassword = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            hasPassword = true;
    PQconninfoFree(options);
    if (hasPassword)
        throw DbError(0, QStringLiteral("A password does not belong in the connection string: "
                                        "give it in a password file (PGPASSFILE) or a service file"));
}

} // namespace

PgConnection::PgConnection(PGconn* connection, bool owned, std::shared_ptr<Translator> translator)
    : session_(std::make_shared<PgSession>()), owned_(owned), translator_(std::move(translator))
{
    auto refuse = [&](const QString& message) {
        if (owned_)
            PQfinish(connection);
        throw DbError(0, message);
    };
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        refuse(QStringLiteral("The database server connection is not open"));
    // Statement texts and values go out and come back as UTF-8. The
    // server's notices (a DROP ... IF EXISTS that found nothing) are no
    // errors and are not shown.
    if (owned_) {
        PQsetClientEncoding(connection, "UTF8");
        PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    }
    if (qstrcmp(pg_encoding_to_char(PQclientEncoding(connection)), "UTF8") != 0)
        refuse(QStringLiteral("The database server connection does not use the UTF8 client encoding"));
    session_->connection = connection;
    canceller_ = PQgetCancel(connection);
    if (translator_) {
        try {
            translator_->attachPostgres(connection);
        } catch (...) {
            PQfreeCancel(canceller_);
            if (owned_)
                PQfinish(connection);
            throw;
        }
    }
}

PgConnection::~PgConnection()
{
    PQfreeCancel(canceller_);
    if (session_->streaming) {
        // Statements outliving the connection find it gone; rows still on
        // the wire are read off so that a borrowed connection stays usable.
        session_->makeFree(nullptr);
    }
    if (owned_)
        PQfinish(session_->connection);
    session_->connection = nullptr;
}

std::unique_ptr<PgConnection> PgConnection::open(const QString& conninfo, std::shared_ptr<Translator> translator)
{
    checkNoPassword(conninfo);
    PGconn* connection = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's hint goes on a line of its own; the message stays one line.
        const QString message = QString::fromUtf8(PQerrorMessage(connection)).simplified();
        PQfinish(connection);
        throw oracleError(kCannotConnect, QStringLiteral("Cannot connect to the database server: %1").arg(message));
    }
    return std::make_unique<PgConnection>(connection, true, std::move(translator));
}

PreparedStatement PgConnection::prepare(const QString& text)
{
    PreparedStatement out;
    if (!translator_) {
        out.cursors.push_back(std::make_unique<PgCursor>(session_, text));
        return out;
    }
    const auto translation = translator_->translatePostgres(text, session_->connection);
    for (const QString& sql : translation->statements) {
        out.cursors.push_back(std::make_unique<PgCursor>(session_, sql));
        for (ValueLists::Parameter& p : ValueLists::parametersIn(sql))
            out.valueLists.push_back(std::move(p));
    }
    out.columnNames = translation->columnNames;
    out.columnTypes = translation->columnTypes;
    out.columnTypeParams = translation->columnTypeParams;
    out.textBindings = translation->textBindings;
    return out;
}

void PgConnection::cancel()
{
    // PQcancel is safe from any thread and from a signal handler.
    char error[256];
    if (canceller_)
        PQcancel(canceller_, error, sizeof error);
}

// REPEATABLE READ: every statement of the transaction reads the snapshot
// its first statement took. READ ONLY also holds on a standby.
bool PgConnection::beginReadSnapshot()
{
    PGconn* conn = session_->connection;
    session_->makeFree(nullptr);
    if (!conn || PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;
    session_->listSettings.clear();
    PGresult* r = PQexec(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    requireStatus(conn, r, PGRES_COMMAND_OK, QString());
    PQclear(r);
    return true;
}

void PgConnection::endReadSnapshot() noexcept
{
    PGconn* conn = session_->connection;
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return;
    session_->makeFree(nullptr);
    // A transaction a failed statement aborted ends with the COMMIT too.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "COMMIT"));
    session_->listSettings.clear();
}

bool PgConnection::isStandby()
{
    PGconn* conn = session_->connection;
    session_->makeFree(nullptr);
    PGresult* r = PQexec(conn, "SELECT pg_is_in_recovery()");
    requireStatus(conn, r, PGRES_TUPLES_OK, QStringLiteral("SELECT pg_is_in_recovery()"));
    const bool standby = PQntuples(r) == 1 && qstrcmp(PQgetvalue(r, 0, 0), "t") == 0;
    PQclear(r);
    return standby;
}

PGconn* PgConnection::handle() const { return session_->connection; }

bool isServerConnectionString(const QString& serverName)
{
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return serverName.startsWith(u"postgresql://", Qt::CaseInsensitive)
        || serverName.startsWith(u"postgres://", Qt::CaseInsensitive) || keyValue.match(serverName).hasMatch();
}

} // namespace db
