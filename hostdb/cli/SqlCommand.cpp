// "sql": statements on a database file through the module's own database
// layer, so support staff see what the module would see: Oracle text goes
// through the dialect adapter, --raw text straight to SQLite.
#include "hostdb/cli/Commands.h"
#include "hostdb/cli/Output.h"

#include "hostdb/Routines.h"
#include "hostdb/SqlScript.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#ifdef EST03_HAVE_SQL_ADAPTER
#include "platform/sql/OracleTranslator.h"
#endif

#include <QFileInfo>
#include <QTextStream>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Prints the header even when there are no rows, then one tab-separated line a row. Date and
// DateTime columns are flagged to tsvCell because the value alone need not show that it is a date.
void printRows(db::Query& query, Output& out, const hostdb::Nls& nls)
{
    QStringList header;
    for (int c = 0; c < query.fieldCount(); ++c)
        header << query.columnName(c);
    out << header.join(u'\t') << "\n";
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.fieldCount(); ++c) {
            const db::FieldType type = query.columnType(c);
            cells << hostdb::tsvCell(query.currentValue(c),
                                     type == db::FieldType::Date || type == db::FieldType::DateTime, nls.dateFormat,
                                     nls.decimal());
        }
        out << cells.join(u'\t') << "\n";
        // Without this a long result would be read to its end although its output is already being
        // dropped.
        if (out.failed())
            return;
    }
}

// Picks the source of the formats by the kind of connection: the server's session when there is a
// PostgreSQL handle, else the SQLite session.
hostdb::Nls conventions(db::Database& database)
{
#ifdef EST03_HAVE_HOSTDB_PG
    if (database.postgresHandle())
        return serverConventions(database.postgresHandle());
#endif
    return hostdb::sessionConventions(database.handle());
}

} // namespace

// Reads the arguments, settles the target, then runs the statements one by one through
// db::Database. Raw text for a server leaves early through runServerSql. Returns 2 for a usage
// mistake or a feature this build lacks, and 1 when the database, a statement or the output fails.
int runSql(const QStringList& args)
{
    QTextStream err(stderr);
    Output out(STDOUT_FILENO);
    QString path, statementArg;
    bool raw = false;
    QList<hostdb::BindArgument> binds;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--raw")) {
            raw = true;
        } else if (a == QLatin1String("--bind")) {
            // The value is the following argument, so --bind in last place has nothing to take.
            if (i + 1 >= args.size()) {
                err << "est03-hostdb: --bind needs NAME=VALUE\n";
                return 2;
            }
            QString problem;
            // The increment consumes the value, so the message below names the value and not
            // "--bind", and the loop does not take it for a path or statement.
            const auto bind = hostdb::parseBindArgument(args[++i], &problem);
            if (!bind) {
                err << "est03-hostdb: --bind " << args[i] << ": " << problem << "\n";
                return 2;
            }
            binds << *bind;
        } else if (path.isEmpty()) {
            // The first free argument is the target and the second the statement; a third is
            // refused. Options may stand before, between or after them.
            path = a;
        } else if (statementArg.isEmpty()) {
            statementArg = a;
        } else {
            err << "est03-hostdb: unexpected argument " << a << "\n";
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << "est03-hostdb: sql needs a database file or connection string\n";
        return 2;
    }
    const bool server = isServerTarget(path);
    if (server) {
#ifdef EST03_HAVE_HOSTDB_PG
        // Binds are matched by name in db::Query, and a raw server script never passes through it,
        // so the combination is refused rather than ignored.
        if (raw && !binds.isEmpty()) {
            err << "est03-hostdb: --bind needs the Oracle dialect; --raw text goes to the server as it is\n";
            return 2;
        }
        // The script goes over unsplit. With no statement argument it is read from standard input
        // to its end.
        if (raw)
            return runServerSql(path, statementArg.isEmpty() ? QTextStream(stdin).readAll() : statementArg);
#else
        err << "est03-hostdb: this build has no PostgreSQL support\n";
        return 2;
#endif
    }
    // Reports a mistyped path before anything tries to open it. A connection string is no file,
    // hence the test for server.
    if (!server && !QFileInfo::exists(path)) {
        err << "est03-hostdb: database file " << path << " does not exist\n";
        return 1;
    }
#ifndef EST03_HAVE_SQL_ADAPTER
    if (!raw) {
        err << "est03-hostdb: this build has no Oracle-dialect adapter; use --raw\n";
        return 2;
    }
#endif

    const QString script = statementArg.isEmpty() ? QTextStream(stdin).readAll() : statementArg;
    // The splitter is told whether the text is raw, as the two dialects may end their statements
    // differently.
    const QStringList statements = hostdb::splitStatements(script, raw);

    db::Database database(QStringLiteral("est03-hostdb"));
    // The same parameter carries a file path or a connection string.
    database.setParams({QStringLiteral("SERVER NAME=") + path});
#ifdef EST03_HAVE_SQL_ADAPTER
    // The translator and the connect hook are both in place before open(), so the hook can act on
    // the new connection and the first statement is already translated.
    if (!raw)
        database.setTranslator(std::make_shared<sql::OracleTranslator>());
#endif
    // On a server the routines are the server's; the adapter opens the session.
    if (!server)
        database.afterConnect = [](db::Database& d) { hostdb::installRoutines(d.handle()); };
    try {
        database.open();
        for (const QString& text : statements) {
            db::Query query(&database);
            query.setText(text);
            // One list of binds serves the whole script: each statement takes the names it has,
            // and a name that no statement uses is passed over silently.
            for (const auto& bind : binds) {
                if (query.hasParam(bind.name))
                    query.setParam(bind.name, bind.value);
            }
            // Blocks and SET ROLE are calls: their translation selects the
            // routine, but there are no rows to show.
            if (hostdb::isCallStatement(text) && !raw) {
                query.exec();
                out << "-- done\n";
            } else {
                // Read before the rows stream: on a server nothing else may
                // use the connection while they arrive.
                const hostdb::Nls nls = conventions(database);
                query.open();
                // A statement without columns returns no rows, so it gets a summary line: the
                // change count where there is a SQLite handle, else just "done".
                if (query.fieldCount() > 0)
                    printRows(query, out, nls);
                else if (database.handle())
                    out << "-- " << QString::number(sqlite3_changes(database.handle())) << " row(s) changed\n";
                else
                    out << "-- done\n";
                query.close();
            }
            // Flushed after each statement, so its result is written before the next one runs, and
            // a lost output stops the script before it changes more data.
            if (!out.flush())
                break; // what follows would be lost too
        }
    } catch (const db::DbError& e) {
        // Results of the statements that did succeed are written before the error message.
        out.flush();
        err << "est03-hostdb: " << e.message() << "\n";
        return 1;
    }
    // Success is reported only after the final write and the close have both worked.
    if (!out.finish()) {
        err << "est03-hostdb: cannot write the output: " << out.errorText() << "\n";
        return 1;
    }
    return 0;
}
