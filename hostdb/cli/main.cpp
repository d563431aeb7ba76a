// est03-hostdb: the host-database stand-in on the command line, for the
// demo's first run, fixtures and support staff looking into a database.
#include "hostdb/cli/Commands.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Takes the stream as a parameter because the same text is an answer on stdout when help was asked
// for, and part of an error on stderr otherwise.
void usage(QTextStream& out)
{
    out << "usage:\n"
           "  est03-hostdb create FILE [--scale N] [--seed N] [--today YYYY-MM-DD] [--fixture | --empty]\n"
           "                      [--role-password-file FILE] [--user NAME] [--default-company N]\n"
           "      The role password comes from the first line of --role-password-file or from the\n"
           "      environment variable EST03_ROLE_PASSWORD; it is stored only as a salted hash.\n"
           "      --fixture makes the tests' small plant, whose clock reads 2026-03-09 10:00.\n"
           "  est03-hostdb create CONNECTION-STRING [same options] [--login-role NAME]\n"
           "      The same plant on a PostgreSQL server (postgresql://... or key=value): the database must\n"
           "      exist without the host schemas. Makes the NOLOGIN role vorna_user and the module's LOGIN role\n"
           "      (default est03, NOINHERIT, a member of vorna_user) whose password is the role password.\n"
           "  est03-hostdb sql FILE|CONNECTION-STRING [--raw] [--bind NAME[:text|:number|:date]=VALUE]... [STATEMENT]\n"
           "      Runs Oracle-dialect statements (plain SQLite or PostgreSQL with --raw) from STATEMENT or standard\n"
           "      input and prints their rows as tab-separated text with a header line, dates and\n"
           "      numbers in the session's NLS_DATE_FORMAT and NLS_NUMERIC_CHARACTERS.\n";
}

} // namespace

// Hands the remaining arguments to the command named first and returns its status as the process's
// own. A missing or unknown command gives 2, the status runSql uses for usage mistakes too.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args starts with the command.
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    // Help counts only in first place: it exits with 0, while no arguments at all print the same
    // text to stderr and exit with 2.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    // Removes the command from the list: "sql plant.db --raw" passes on just "plant.db" and
    // "--raw".
    const QString command = args.takeFirst();
    if (command == QLatin1String("create"))
        return runCreate(args);
    if (command == QLatin1String("sql"))
        return runSql(args);
    err << "est03-hostdb: unknown command '" << command << "'\n";
    usage(err);
    return 2;
}
