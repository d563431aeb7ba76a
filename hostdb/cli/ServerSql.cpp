// "sql --raw" on a PostgreSQL server: the script goes to the server in one
// message, which splits it itself (dollar quotes, comments) and runs it as
// one transaction unless it says otherwise; rows come one at a time, so a
// large result never sits in memory whole.
#include "hostdb/cli/Commands.h"
#include "hostdb/cli/Output.h"

#include "hostdb/postgres/PgConnection.h"

#include "platform/db/DbError.h"

#include <QTextStream>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

constexpr Oid kByteaOid = 17;

// Formats one column of row 0, the only row a single-row result holds. NULL gives an empty cell,
// which looks the same as an empty text.
QString cell(const PGresult* r, int column)
{
    if (PQgetisnull(r, 0, column))
        return {};
    // For example \x0aff has 6 characters, and (6 - 2) / 2 gives 2 bytes.
    if (PQftype(r, column) == kByteaOid) // the text form: \x and two digits a byte
        return QStringLiteral("<blob %1 bytes>").arg((PQgetlength(r, 0, column) - 2) / 2);
    QString text = QString::fromUtf8(PQgetvalue(r, 0, column), PQgetlength(r, 0, column));
    // The backslash is replaced first; done later, it would double the ones added for tabs and
    // line ends. Escaping keeps each row on one line with its columns intact.
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'\t', QLatin1String("\\t"))
        .replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    return text;
}

void printHeader(const PGresult* r, Output& out)
{
    QStringList names;
    for (int c = 0; c < PQnfields(r); ++c)
        names << QString::fromUtf8(PQfname(r, c));
    out << names.join(u'\t') << "\n";
}

} // namespace

// Sends the whole script at once and prints each result as it arrives. Returns 0, or 1 when the
// connection, a statement or the output fails.
int runServerSql(const QString& conninfo, const QString& script)
{
    QTextStream err(stderr);
    Output out(STDOUT_FILENO);
    try {
        hostdb::pg::Connection conn(conninfo);
        PGconn* c = conn.handle();
        if (!PQsendQuery(c, script.toUtf8().constData()))
            throw db::DbError(-1, conn.lastError());
        // Single-row mode can only be chosen after the query is sent and before its first result
        // is fetched.
        PQsetSingleRowMode(c);
        // Tracks whether the current statement's column names are out. The closing PGRES_TUPLES_OK
        // resets it for the next statement, and prints the header itself when no row came, so an
        // empty result still shows its columns.
        bool headerDone = false;
        QString failure;
        while (PGresult* raw = PQgetResult(c)) {
            const hostdb::pg::Result r(raw);
            switch (PQresultStatus(raw)) {
            case PGRES_SINGLE_TUPLE: {
                if (!headerDone)
                    printHeader(raw, out);
                headerDone = true;
                QStringList cells;
                for (int col = 0; col < PQnfields(raw); ++col)
                    cells << cell(raw, col);
                out << cells.join(u'\t') << "\n";
                break;
            }
            case PGRES_TUPLES_OK: // the end of one statement's rows
                if (!headerDone)
                    printHeader(raw, out);
                headerDone = false;
                break;
            case PGRES_COMMAND_OK:
                // PQcmdTuples gives "3" for an INSERT of three rows and an empty string for
                // commands that count none, such as CREATE TABLE.
                if (*PQcmdTuples(raw))
                    out << "-- " << QString::fromLatin1(PQcmdTuples(raw)) << " row(s) changed\n";
                else
                    out << "-- done\n";
                break;
            case PGRES_EMPTY_QUERY: break;
            default:
                // Keeps the first error only and goes on reading until PQgetResult returns null;
                // the error is thrown after the loop.
                if (failure.isEmpty())
                    failure = QString::fromUtf8(PQresultErrorMessage(raw)).trimmed();
                break;
            }
            // Flushing after each result shows rows as they arrive. When the output is gone the
            // rest is left unread, and conn closes the connection as it leaves the block.
            if (!out.flush())
                break;
        }
        if (!failure.isEmpty())
            throw db::DbError(-1, failure);
    } catch (const db::DbError& e) {
        // Rows received before the error go out ahead of the message.
        out.flush();
        err << "est03-hostdb: " << e.message() << "\n";
        return 1;
    }
    if (!out.finish()) {
        err << "est03-hostdb: cannot write the output: " << out.errorText() << "\n";
        return 1;
    }
    return 0;
}

// Asks the server session for its number characters and date format. If the query fails or a value
// is NULL, the default in hostdb::Nls stays, so this reports no error.
hostdb::Nls serverConventions(pg_conn* connection)
{
    hostdb::Nls nls;
    hostdb::pg::Result r(PQexec(connection, "SELECT est03.host_nls_parameter('NLS_NUMERIC_CHARACTERS'), "
                                            "est03.host_nls_parameter('NLS_DATE_FORMAT')"));
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) {
        if (!PQgetisnull(r.get(), 0, 0))
            nls.numericCharacters = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
        if (!PQgetisnull(r.get(), 0, 1))
            nls.dateFormat = QString::fromUtf8(PQgetvalue(r.get(), 0, 1));
    }
    return nls;
}
