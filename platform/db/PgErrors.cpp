#include "platform/db/PgErrors.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <utility>

namespace db {

namespace {

constexpr int kEndOfChannel = 3113;
constexpr int kCancelled = 1013;
constexpr int kTimeLimit = 56735; // "elapsed time limit exceeded"

int parseOraclePrefix(const QString& message)
{
    if (!message.startsWith(u"ORA-"))
        return -1;
    bool ok = false;
    const int code = message.mid(4, 5).toInt(&ok);
    return ok ? code : 0;
}

} // namespace

int oracleErrorForSqlState(const QByteArray& sqlState)
{
    static const std::pair<const char*, int> codes[] = {
        {"23505", 1},    {"23502", 1400}, {"23503", 2291}, {"23514", 2290},
        {"22003", 1438}, {"22001", 12899}, {"22P02", 1722}, {"22007", 1858},
        {"22008", 1843}, {"22012", 1476}, {"21000", 1427}, {"57014", kCancelled},
        {"42501", 1031}, {"42P01", 942},  {"42703", 904},  {"42883", 904},
        {"42601", 900},  {"40P01", 60},   {"55P03", 54},   {"40001", 8177},
        {"P0002", 1403}, {"P0003", 1422}, {"28P01", 1017}, {"28000", 1017},
        {"57P01", kEndOfChannel}, {"57P02", kEndOfChannel}, {"57P03", kEndOfChannel},
    };
    for (const auto& [state, code] : codes)
        if (sqlState == state)
            return code;
    if (sqlState.startsWith("08")) // connection exceptions
        return kEndOfChannel;
    return 0;
}

DbError oracleError(int oracleCode, const QString& message, const QString& statement)
{
    if (oracleCode == 0)
        return DbError(0, message, statement);
    return DbError(oracleCode, QStringLiteral("ORA-%1: %2").arg(oracleCode, 5, 10, QChar(u'0')).arg(message), statement);
}

void requireStatus(PGconn* connection, PGresult* result, int expected, const QString& statement)
{
    if (PQresultStatus(result) == expected)
        return;
    const DbError error = pgError(connection, result, statement);
    PQclear(result);
    throw error;
}

DbError pgError(PGconn* connection, const PGresult* result, const QString& statement)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString message = primary ? QString::fromUtf8(primary)
                              : QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (message.startsWith(u"ERROR:  "))
        message = message.mid(8);
    if (const int code = parseOraclePrefix(message); code >= 0)
        return DbError(code, message, statement);

    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    int code = state ? oracleErrorForSqlState(QByteArray(state)) : 0;
    if (code == 0 && PQstatus(connection) == CONNECTION_BAD)
        code = kEndOfChannel;
    // The server cancels for a user and for its statement_timeout alike;
    // only the user's is a cancel (the window takes that as Esc).
    if (code == kCancelled && message.contains(u"statement timeout"))
        return oracleError(kTimeLimit, QStringLiteral("elapsed time limit exceeded - call aborted (%1: the server's "
                                                      "statement_timeout)").arg(message), statement);
    if (code == kCancelled)
        message = QStringLiteral("user requested cancel of current operation");
    else if (code == kEndOfChannel)
        message = QStringLiteral("end-of-file on communication channel (%1)").arg(message);
    return oracleError(code, message, statement);
}

} // namespace db
