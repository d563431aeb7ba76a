// The fixture database and its stand-ins for the host's session functions.
#include "tests/platform/sql/SqlFixture.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <sqlite3.h>

namespace sqltest {

int sysdateCalls = 0;
const char* const kRolePassword = "Secret29ABC";

namespace {

double gCompany = 3;

void hostSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // A clock that moves a second per call shows when SYSDATE is read twice.
    ++sysdateCalls;
    sqlite3_result_double(ctx, day(2024, 3, 1, 10, 0) + sysdateCalls / 86400.0);
}

void hostUser(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_text(ctx, "EST03_USER", -1, SQLITE_STATIC); }

void hostSetRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* pw = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!pw || qstrcmp(pw, kRolePassword) != 0) {
        sqlite3_result_error(ctx, "role denied", -1);
        return;
    }
    sqlite3_result_int(ctx, 1);
}

void getCompany(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, gCompany); }
void setCompany(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    gCompany = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void digitsOnly(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QByteArray out;
    for (const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0])); p && *p; ++p)
        if (*p >= '0' && *p <= '9')
            out += *p;
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

QString cellText(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL: return QStringLiteral("<null>");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(s, c));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(s, c), 'g', 12);
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
    }
}

} // namespace

double day(int y, int m, int d, int hh, int mi)
{
    return double(QDate(y, m, d).toJulianDay() - QDate(1899, 12, 30).toJulianDay()) + (hh * 60 + mi) / 1440.0;
}

QString rowsText(const Rows& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.join(u'|');
    return out.join(QStringLiteral(" / "));
}

void SqlFixture::exec(const char* sqlite)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sqlite, nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << err << " in " << sqlite;
        sqlite3_free(err);
    }
}

void SqlFixture::SetUp()
{
    sysdateCalls = 0;
    gCompany = 3;
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    sqlite3_create_function(db_, "host_sysdate", 0, SQLITE_UTF8, nullptr, hostSysdate, nullptr, nullptr);
    sqlite3_create_function(db_, "host_user", 0, SQLITE_UTF8, nullptr, hostUser, nullptr, nullptr);
    sqlite3_create_function(db_, "host_set_role", 2, SQLITE_UTF8, nullptr, hostSetRole, nullptr, nullptr);
    sqlite3_create_function(db_, "vorna__pkg_vorna__get_empresa", 0, SQLITE_UTF8, nullptr, getCompany, nullptr, nullptr);
    sqlite3_create_function(db_, "vorna__pkg_vorna__set_empresa", 1, SQLITE_UTF8, nullptr, setCompany, nullptr, nullptr);
    sqlite3_create_function(db_, "vorna__so_numero", 1, SQLITE_UTF8, nullptr, digitsOnly, nullptr, nullptr);
    exec("CREATE TABLE vorna__etiqueta (ID NUMBER, TIPO VARCHAR2(1), ID_ORDEM NUMBER, ID_CAMARA NUMBER,"
         " CODIGO VARCHAR2(10), PESO NUMBER, DATA_PRODUCAO DATE)");
    const QString rows = QStringLiteral(
        "INSERT INTO vorna__etiqueta VALUES (1,'E',10,100,'7',2.5,%1), (2,'E',NULL,NULL,'12',NULL,%2),"
        " (3,'G',20,200,'7',4,%3)").arg(day(2024, 1, 10, 8, 30), 0, 'g', 17).arg(day(2024, 1, 31), 0, 'g', 17).arg(day(2024, 2, 29, 23, 0), 0, 'g', 17);
    exec(rows.toUtf8().constData());
    exec("CREATE TABLE vorna_ven__ordem_venda (ID_ORDEM_VENDA NUMBER, DESCRICAO VARCHAR2(40), ID_DESTINO NUMBER);"
         "INSERT INTO vorna_ven__ordem_venda VALUES (10,'Contrato A',1), (20,'Contrato B',NULL), (0,'zero',NULL);"
         "CREATE TABLE vorna_mat__camara (ID_CAMARA NUMBER, DESCRICAO VARCHAR2(40));"
         "INSERT INTO vorna_mat__camara VALUES (100,'Camara Um'), (300,'Nunca');"
         "CREATE TABLE vorna_pec__destino (ID_DESTINO NUMBER, NOME VARCHAR2(40));"
         "INSERT INTO vorna_pec__destino VALUES (1,'Destino X');"
         "CREATE TABLE vorna__clausula_in (CHAVE INTEGER, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(40));"
         "INSERT INTO vorna__clausula_in VALUES (2, 7, NULL, NULL), (3, NULL, NULL, '7');"
         "CREATE TABLE vorna_fis__inconsistencia (CODIGO NUMBER, DESCRICAO VARCHAR2(400));"
         "INSERT INTO vorna_fis__inconsistencia VALUES (1, 'x');"
         "CREATE VIEW vorna__v_etiqueta AS SELECT ID, DATA_PRODUCAO + 0 AS DP FROM vorna__etiqueta;"
         "CREATE TABLE all_tab_columns (table_name TEXT, column_name TEXT, data_type TEXT);"
         "INSERT INTO all_tab_columns VALUES ('VORNA__V_ETIQUETA', 'DP', 'DATE');");
    translator_ = std::make_shared<sql::OracleTranslator>();
    translator_->attach(db_);
}

void SqlFixture::TearDown()
{
    translator_.reset();
    sqlite3_close(db_);
}

Rows SqlFixture::run(const QString& oracle, const std::map<QString, db::Value>& params)
{
    Rows rows;
    const auto t = translator_->translate(oracle, db_);
    for (const QString& sql : t->statements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(s);
            throw db::DbError(1, msg, sql);
        }
        for (const auto& [name, v] : params) {
            const int i = sqlite3_bind_parameter_index(s, (u':' + name).toUtf8().constData());
            if (i == 0)
                continue;
            if (v.isNull() || (v.kind() == db::Value::Kind::Text && v.toText().isEmpty()))
                sqlite3_bind_null(s, i);
            else if (v.kind() == db::Value::Kind::Text)
                sqlite3_bind_text(s, i, v.toText().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(s, i, v.toFloat());
        }
        for (const auto& [name, text] : t->textBindings) {
            const int i = sqlite3_bind_parameter_index(s, (u':' + name).toUtf8().constData());
            if (i != 0)
                sqlite3_bind_text(s, i, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        rows.clear();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row r;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                r << cellText(s, c);
            rows.push_back(r);
        }
        if (rc != SQLITE_DONE) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(s);
            throw db::DbError(1, msg, sql);
        }
        sqlite3_finalize(s);
    }
    return rows;
}

QString SqlFixture::errorOf(const QString& oracle, const std::map<QString, db::Value>& params)
{
    try {
        run(oracle, params);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace sqltest
