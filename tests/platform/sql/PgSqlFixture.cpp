// The PostgreSQL form of the fixture database of SqlFixture.cpp.
#include "tests/platform/sql/PgSqlFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/sql/PgSupport.h"

#include <libpq-fe.h>

namespace sqltest {

namespace {

const char* const kStock = R"sql(
CREATE SCHEMA vorna; CREATE SCHEMA vorna_ven; CREATE SCHEMA vorna_mat; CREATE SCHEMA vorna_pec; CREATE SCHEMA vorna_fis;
CREATE TABLE vorna.etiqueta (id numeric, tipo varchar(1), id_ordem numeric, id_camara numeric, codigo varchar(10),
                             peso numeric, data_producao timestamp(0));
INSERT INTO vorna.etiqueta VALUES (1, 'E', 10, 100, '7', 2.5, '2024-01-10 08:30'), (2, 'E', NULL, NULL, '12', NULL, '2024-01-31'),
                                  (3, 'G', 20, 200, '7', 4, '2024-02-29 23:00');
CREATE TABLE vorna_ven.ordem_venda (id_ordem_venda numeric, descricao varchar(40), id_destino numeric);
INSERT INTO vorna_ven.ordem_venda VALUES (10, 'Contrato A', 1), (20, 'Contrato B', NULL), (0, 'zero', NULL);
CREATE TABLE vorna_mat.camara (id_camara numeric, descricao varchar(40));
INSERT INTO vorna_mat.camara VALUES (100, 'Camara Um'), (300, 'Nunca');
CREATE TABLE vorna_pec.destino (id_destino numeric, nome varchar(40));
INSERT INTO vorna_pec.destino VALUES (1, 'Destino X');
CREATE TABLE vorna.clausula_in (chave integer, numero numeric, data timestamp(0), caracter varchar(40));
INSERT INTO vorna.clausula_in VALUES (2, 7, NULL, NULL), (3, NULL, NULL, '7');
CREATE TABLE vorna_fis.inconsistencia (codigo numeric, descricao varchar(400));
INSERT INTO vorna_fis.inconsistencia VALUES (1, 'x');
CREATE VIEW vorna.v_etiqueta AS SELECT id, data_producao AS dp FROM vorna.etiqueta;

-- Stand-ins of the session facts and of the host's routines.
CREATE FUNCTION est03.host_sysdate() RETURNS timestamp(0) LANGUAGE sql STABLE AS $$ SELECT timestamp '2024-03-01 10:00:01' $$;
CREATE FUNCTION est03.host_user() RETURNS text LANGUAGE sql STABLE AS $$ SELECT 'EST03_USER'::text $$;
CREATE FUNCTION vorna.pkg_vorna__get_empresa() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT coalesce(nullif(current_setting('est03.empresa', true), ''), '3')::numeric $$;
CREATE FUNCTION vorna.pkg_vorna__set_empresa(v numeric) RETURNS void LANGUAGE sql AS
  $$ SELECT set_config('est03.empresa', v::text, false); $$;
CREATE FUNCTION vorna.so_numero(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(v, '[^0-9]', '', 'g') $$;
)sql";

QString cellText(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QStringLiteral("<null>");
    case db::Value::Kind::Integer: return QString::number(v.toInteger());
    case db::Value::Kind::Float:
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime: return QString::number(v.toFloat(), 'g', 12);
    default: return v.toText();
    }
}

} // namespace

PgStock::PgStock()
{
    if (pgTestServer().isEmpty())
        return;
    scratch_ = std::make_unique<PgScratchDatabase>(QStringLiteral("est03_sql_"));
    if (!scratch_->isValid()
        || !scratch_->exec(QStringLiteral("CREATE EXTENSION orafce;\n") + sql::postgresSupportScript() + QString::fromUtf8(kStock)))
        return;
    translator_ = std::make_shared<sql::OracleTranslator>();
    connect();
}

void PgStock::connect()
{
    connection_ = PQconnectdb(scratch_->conninfo().toUtf8().constData());
    if (PQstatus(connection_) != CONNECTION_OK) {
        ADD_FAILURE() << PQerrorMessage(connection_);
        return;
    }
    auto database = std::make_unique<db::Database>(QStringLiteral("PG_%1").arg(scratch_->name()));
    database->setTranslator(translator_);
    database->attachPostgres(connection_);
    database_ = std::move(database);
}

void PgStock::reconnect()
{
    database_.reset();
    PQfinish(connection_);
    connection_ = nullptr;
    connect();
}

bool PgStock::serverExec(const QString& sql)
{
    const QString error = testsupport::execScript(connection_, sql);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << " in " << sql.toStdString();
    return error.isEmpty();
}

QString PgStock::serverValue(const QString& sql)
{
    PGresult* res = PQexec(connection_, sql.toUtf8().constData());
    QString out;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0)
        out = QString::fromUtf8(PQgetvalue(res, 0, 0));
    else
        ADD_FAILURE() << PQerrorMessage(connection_) << " in " << sql.toStdString();
    PQclear(res);
    return out;
}

void PgStock::exec(const QString& oracle, const std::map<QString, db::Value>& params)
{
    db::Query q(database_.get());
    q.setText(oracle);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.exec();
}

PgStock::~PgStock()
{
    database_.reset();
    if (connection_)
        PQfinish(connection_);
}

Rows PgStock::run(const QString& oracle, const std::map<QString, db::Value>& params)
{
    db::Query q(database_.get());
    q.setText(oracle);
    for (const auto& [name, value] : params) {
        try {
            q.setParam(name, value);
        } catch (const db::DbError&) {
            // the text does not use it
        }
    }
    Rows rows;
    q.open();
    while (!q.eof()) {
        Row r;
        for (int c = 0; c < q.fieldCount(); ++c)
            r << cellText(q.field(c).value());
        rows.push_back(r);
        q.next();
    }
    return rows;
}

QString PgStock::errorOf(const QString& oracle, const std::map<QString, db::Value>& params)
{
    try {
        run(oracle, params);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

db::Translation PgStock::translation(const QString& oracle)
{
    return *translator_->translatePostgres(oracle, connection_);
}

QString PgStock::translated(const QString& oracle)
{
    try {
        return translator_->translatePostgres(oracle, connection_)->statements.join(u'\n');
    } catch (const db::DbError& e) {
        return e.message();
    }
}

void OwnPgStock::SetUp()
{
    if (pgTestServer().isEmpty())
        return;
    pg_ = std::make_unique<PgStock>();
    ASSERT_TRUE(pg_->isValid());
}

void BothBackends::useBackend(Backend backend)
{
    if (backend != Backend::Postgres || pgTestServer().isEmpty())
        return;
    if (!shared_)
        shared_ = std::make_unique<PgStock>();
    pg_ = shared_.get();
    ASSERT_TRUE(pg_->isValid());
}

Rows BothBackends::runHere(const QString& oracle, const std::map<QString, db::Value>& params)
{
    return pg_ ? pg_->run(oracle, params) : run(oracle, params);
}

QString BothBackends::errorHere(const QString& oracle, const std::map<QString, db::Value>& params)
{
    return pg_ ? pg_->errorOf(oracle, params) : errorOf(oracle, params);
}

std::string BothBackends::shown(const QString& oracle)
{
    if (pg_)
        return pg_->translated(oracle).toStdString();
    try {
        return translator_->translate(oracle, db_)->statements.join(u'\n').toStdString();
    } catch (const db::DbError& e) {
        return e.message().toStdString();
    }
}

} // namespace sqltest
