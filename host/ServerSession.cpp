// The host's session on a PostgreSQL server: the login role's own
// authentication (a password file or service file, never the command line),
// then the module's role, as the ERP's log-in takes it.
#include "host/HostSession.h"

#include "platform/db/PgBackend.h"

#include <QStringList>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

struct ResultCloser {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

class ServerSession final : public HostSession {
public:
    // Throws db::DbError when it cannot connect, or when the string holds a password.
    explicit ServerSession(const QString& conninfo)
        : connection_(db::PgConnection::open(conninfo, nullptr)), conn_(connection_->handle())
    {
        run("SET ROLE vorna_user", {});
    }

    bool companyExists(int company) override
    {
        const Result r = run("select 1 from vorna_fis.empresa where codigo_empresa = $1", {QString::number(company)});
        return PQntuples(r.get()) > 0;
    }

    void setNlsParameters() override { run("select vorna.set_nls_parameters()", {}); }

    void writeSessionParameters(int language, int company) override
    {
        const auto [first, second] = sessionParameters(language, company);
        int order = 1;
        for (const SessionParameter& p : {first, second})
            run("insert into vorna.vorna_session (name, c_value, n_value) values ($1, $2, $3)",
                {QString::fromLatin1(p.name), p.value, QString::number(order++)});
    }

    Est03Connection connection() const override { return {EST03_DRIVER_LIBPQ, conn_}; }

private:
    Result run(const char* sql, const QStringList& params)
    {
        std::vector<QByteArray> bytes;
        std::vector<const char*> values;
        for (const QString& p : params)
            bytes.push_back(p.toUtf8());
        for (const QByteArray& b : bytes)
            values.push_back(b.constData());
        Result r(PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(QString::fromUtf8(PQerrorMessage(conn_)).trimmed().toStdString());
        return r;
    }

    std::unique_ptr<db::PgConnection> connection_; // owns the connection
    PGconn* conn_;
};

} // namespace

std::unique_ptr<HostSession> openServerSession(const QString& conninfo)
{
    return std::make_unique<ServerSession>(conninfo);
}

} // namespace host
