/*
 * Gives tests throwaway PostgreSQL databases on the server named by the environment. A scratch
 * database first asks pgTestServer for that server, then creates its database over a short-lived
 * administrative connection and derives its own connection string from the server's. Scripts and
 * the final drop each open a new connection, so no session is held between calls. Problems are
 * reported to GoogleTest as failures or skips instead of being thrown, so callers must check for
 * empty strings or false.
 */
#include "tests/support/PgServer.h"

#include <QAtomicInt>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <unistd.h>

namespace testsupport {

namespace {

struct ConnCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using ConnPtr = std::unique_ptr<PGconn, ConnCloser>;

// Quotes and backslashes get a backslash, as libpq's key=value form requires: it's becomes
// 'it\'s'. An empty value becomes '', which keeps it a valid entry.
QString quoteConnValue(const QString& value)
{
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == u'\'' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

// Returns null and fills error on failure; on success error is left as it was. The message belongs
// to the connection, so it is copied before the pointer closes it.
ConnPtr connectTo(const QString& conninfo, QString* error)
{
    ConnPtr conn(PQconnectdb(conninfo.toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        *error = QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
        return nullptr;
    }
    // Drops notices, such as the one for DROP DATABASE IF EXISTS on a missing name, which libpq
    // would print to stderr.
    PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);
    return conn;
}

QString quoteIdentifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString pgTestServer()
{
    const QString server = qEnvironmentVariable("EST03_TEST_PG");
    QString problem;
    if (server.isEmpty())
        problem = QStringLiteral("EST03_TEST_PG is not set: no PostgreSQL server to test against");
    else if (PQping(server.toUtf8().constData()) == PQPING_NO_RESPONSE)
        problem = QStringLiteral("the PostgreSQL server of EST03_TEST_PG (%1) does not answer").arg(server);
    if (problem.isEmpty())
        return server;
    // On CI a missing server must not pass as a skip. The skip is recorded through the inner macro
    // because GTEST_SKIP contains a return without a value, which does not compile in a function
    // returning QString.
    if (qEnvironmentVariable("CI") == u"true")
        ADD_FAILURE() << problem.toStdString();
    else
        GTEST_MESSAGE_(problem.toUtf8().constData(), ::testing::TestPartResult::kSkip);
    return {};
}

// Parsing first lets URIs and key=value strings be treated alike; the result is always key=value.
// With dbname set to x, "host=/tmp dbname=postgres" becomes "host='/tmp' dbname='x'".
QString withConnectionOption(const QString& base, const QString& keyword, const QString& value)
{
    char* err = nullptr;
    PQconninfoOption* options = PQconninfoParse(base.toUtf8().constData(), &err);
    if (!options) {
        const QString message = err ? QString::fromUtf8(err) : QStringLiteral("out of memory");
        PQfreemem(err);
        ADD_FAILURE() << "bad connection string '" << base.toStdString() << "': " << message.toStdString();
        return {};
    }
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString key = QString::fromUtf8(o->keyword);
        // Leaves out the old value of the keyword and the options that base does not give, whose
        // val is null.
        if (key == keyword || !o->val)
            continue;
        parts << key + u'=' + quoteConnValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    parts << keyword + u'=' + quoteConnValue(value);
    return parts.join(u' ');
}

// PQexec runs several statements as one transaction, unless the script controls its own, and stops
// at the first error.
QString execScript(PGconn* connection, const QString& script)
{
    PGresult* res = PQexec(connection, script.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    QString error;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    PQclear(res);
    return error;
}

PgScratchDatabase::PgScratchDatabase(const QString& prefix) : server_(pgTestServer())
{
    if (server_.isEmpty())
        return;
    static QAtomicInt counter;
    const QString name = QStringLiteral("%1%2_%3").arg(prefix).arg(::getpid()).arg(counter.fetchAndAddRelaxed(1));
    QString error;
    ConnPtr admin = connectTo(server_, &error);
    if (!admin) {
        ADD_FAILURE() << "cannot reach the test server: " << error.toStdString();
        return;
    }
    // A database of this name can only be a leftover of a dead process.
    error = execScript(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(name)));
    // DROP and CREATE DATABASE cannot run inside a transaction block, so each is sent in a call of
    // its own.
    if (error.isEmpty())
        error = execScript(admin.get(), QStringLiteral("CREATE DATABASE %1").arg(quoteIdentifier(name)));
    if (!error.isEmpty()) {
        ADD_FAILURE() << "cannot create database " << name.toStdString() << ": " << error.toStdString();
        return;
    }
    // Set only once the database exists, so the destructor drops nothing that was not created
    // here.
    name_ = name;
    conninfo_ = withConnectionOption(server_, QStringLiteral("dbname"), name_);
}

PgScratchDatabase::~PgScratchDatabase()
{
    if (name_.isEmpty())
        return;
    QString error;
    // Connects to the server's own database, since a session cannot drop the one it is connected
    // to.
    ConnPtr admin = connectTo(server_, &error);
    if (admin)
        error = execScript(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(name_)));
    if (!error.isEmpty())
        ADD_FAILURE() << "cannot drop database " << name_.toStdString() << ": " << error.toStdString();
}

bool PgScratchDatabase::exec(const QString& script) const
{
    if (conninfo_.isEmpty()) {
        ADD_FAILURE() << "no scratch database";
        return false;
    }
    QString error;
    ConnPtr conn = connectTo(conninfo_, &error);
    if (conn)
        error = execScript(conn.get(), script);
    if (!error.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    return true;
}

} // namespace testsupport
