// The adapter on a PostgreSQL server beyond queries: blocks and DML, the
// session's private value list, a catalog that follows the database, and
// SET ROLE. Each test has a database of its own, as they write.
#include "tests/platform/sql/PgSqlFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sql/PgSupport.h"

#include <libpq-fe.h>

using namespace sqltest;

namespace {

class PgStatements : public OwnPgStock {
protected:
    QString one(const QString& oracle, const std::map<QString, db::Value>& params = {})
    {
        return rowsText(pg_->run(oracle, params));
    }
};

TEST_F(PgStatements, BlockCallsRoutinesAndDmlConvertsAsOracle)
{
    pg_->exec(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:EMPRESA); END;"), {{QStringLiteral("EMPRESA"), db::Value::fromFloat(7)}});
    EXPECT_EQ(one(QStringLiteral("SELECT VORNA.PKG_VORNA.GET_EMPRESA FROM DUAL")), QStringLiteral("7"));

    pg_->exec(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); DELETE VORNA_FIS.INCONSISTENCIA; END;"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*), VORNA.PKG_VORNA.GET_EMPRESA FROM VORNA_FIS.INCONSISTENCIA")), QStringLiteral("0|1"));

    // A number into a text column, text into a number and a date column.
    pg_->exec(QStringLiteral("INSERT INTO VORNA.ETIQUETA (ID, CODIGO, PESO, DATA_PRODUCAO) VALUES (:ID, 42, '1.5', '05/03/2024')"),
              {{QStringLiteral("ID"), db::Value::fromInteger(9)}});
    pg_->exec(QStringLiteral("UPDATE VORNA.ETIQUETA SET PESO = PESO + '1', TIPO = '' WHERE ID = 9"));
    EXPECT_EQ(one(QStringLiteral("SELECT CODIGO, PESO, TO_CHAR(DATA_PRODUCAO, 'DD/MM/YYYY'), NVL(TIPO, 'null') FROM VORNA.ETIQUETA WHERE ID = 9")),
              QStringLiteral("42|2.5|05/03/2024|null"));
}

TEST_F(PgStatements, BadInputIsRefusedAndLeavesTheRowsAsTheyWere)
{
    const QString before = one(QStringLiteral("SELECT ID, PESO FROM VORNA.ETIQUETA ORDER BY ID"));
    const struct {
        const char* oracle;
        const char* error;
    } cases[] = {
        {"INSERT INTO VORNA.ETIQUETA (ID, PESO) VALUES (9, 'x1')", "ORA-01722"},
        {"UPDATE VORNA.ETIQUETA SET PESO = 'x' WHERE ID = 1", "ORA-01722"},
        {"UPDATE VORNA.ETIQUETA SET DATA_PRODUCAO = 5 WHERE ID = 1", "ORA-00932"},
    };
    for (const auto& c : cases) {
        QString error;
        try {
            pg_->exec(QString::fromUtf8(c.oracle));
        } catch (const db::DbError& e) {
            error = e.message();
        }
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.oracle << ": " << error.toStdString();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT ID, PESO FROM VORNA.ETIQUETA ORDER BY ID")), before);
}

// The session's TEMP table stands for the host's value list, for this
// connection alone; the catalog finds it also when it came after the
// catalog was read.
TEST_F(PgStatements, SessionValueListShadowsTheHostTable)
{
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM VORNA.CLAUSULA_IN")), QStringLiteral("2"));
    ASSERT_TRUE(pg_->serverExec(QStringLiteral(
        "CREATE FUNCTION est03.open_session() RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
        " CREATE TEMP TABLE IF NOT EXISTS clausula_in (LIKE vorna.clausula_in); END $$")));
    pg_->reconnect(); // attaching opens the session

    pg_->exec(QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:K, 12)"), {{QStringLiteral("K"), db::Value::fromInteger(5)}});
    EXPECT_EQ(one(QStringLiteral("SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.CODIGO IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 5)")),
              QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")), QStringLiteral("1"));
    EXPECT_EQ(pg_->serverValue(QStringLiteral("SELECT count(*) FROM vorna.clausula_in")), QStringLiteral("2"));
    pg_->reconnect(); // another session: its own empty list
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM VORNA.CLAUSULA_IN")), QStringLiteral("0"));
}

TEST_F(PgStatements, CatalogTypesTablesMadeAfterItWasRead)
{
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM DUAL")), QStringLiteral("1"));
    ASSERT_TRUE(pg_->serverExec(QStringLiteral(
        "CREATE TABLE vorna.nova (d timestamp(0), n numeric(10,0), f numeric(12,3), i integer, t varchar(5), c char(2), b bytea);"
        "INSERT INTO vorna.nova VALUES ('2024-01-05 10:00', 7, 1.5, 3, '12', 'ab', '\\x01')")));
    const auto translation = pg_->translation(QStringLiteral("SELECT * FROM VORNA.NOVA"));
    using db::FieldType;
    EXPECT_EQ(translation.columnNames, QStringList({"D", "N", "F", "I", "T", "C", "B"}));
    EXPECT_EQ(translation.columnTypes, (std::vector<FieldType>{FieldType::DateTime, FieldType::Float, FieldType::Float, FieldType::Integer,
                                                               FieldType::Text, FieldType::Text, FieldType::Blob}));
    // Known types convert the other side: text as a date, text as a number.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM VORNA.NOVA WHERE D > '01/01/2024' AND T = 12.0 AND N || 'x' = '7x'")),
              QStringLiteral("1"));
}

TEST_F(PgStatements, SetRoleSendsNoPasswordAndTheServerChecksTheRole)
{
    const QString text = QStringLiteral("SET ROLE EST03_SEM_PAPEL IDENTIFIED BY \"Secret29ABC\"");
    EXPECT_EQ(pg_->translation(text).statements, QStringList{QStringLiteral("SET ROLE \"est03_sem_papel\"")});
    EXPECT_EQ(pg_->translation(QStringLiteral("SET ROLE EST03_SEM_PAPEL")).statements,
              QStringList{QStringLiteral("SET ROLE \"est03_sem_papel\"")});
    QString error;
    try {
        pg_->exec(text);
    } catch (const db::DbError& e) {
        error = e.message() + e.statement();
    }
    EXPECT_TRUE(error.contains(QLatin1String("est03_sem_papel"))) << error.toStdString(); // no such role
    EXPECT_FALSE(error.contains(QLatin1String("Secret29ABC"))) << error.toStdString();
}

// A role the login may take: the server's record of the session's last
// statement (what any other session may read) holds no password.
TEST_F(PgStatements, TheServerNeverSeesTheRolePassword)
{
    if (!pg_)
        GTEST_SKIP() << "no test server";
    db::Query setRole(pg_->database()); // kept, so that SET ROLE stays the session's last statement
    setRole.setText(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"Secret29ABC\"").arg(QString::fromUtf8(PQuser(pg_->handle()))));
    setRole.exec();
    const QString conninfo = QStringLiteral("host=%1 user=%2 dbname=%3")
                                 .arg(QString::fromUtf8(PQhost(pg_->handle())), QString::fromUtf8(PQuser(pg_->handle())),
                                      QString::fromUtf8(PQdb(pg_->handle())));
    PGconn* other = PQconnectdb(conninfo.toUtf8().constData());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    const QByteArray sql = QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = %1").arg(PQbackendPID(pg_->handle())).toUtf8();
    PGresult* r = PQexec(other, sql.constData());
    const QString seen = PQntuples(r) == 1 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    PQfinish(other);
    EXPECT_TRUE(seen.startsWith(QLatin1String("SET ROLE"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QLatin1String("Secret29ABC"))) << seen.toStdString();
    EXPECT_TRUE(pg_->serverExec(QStringLiteral("RESET ROLE")));
}

// Oracle fills in the year and month a mask leaves out from the clock and
// picks a century for a two-digit year; the server does neither.
TEST_F(PgStatements, DateMasksTheServerReadsOtherwiseAreRefused)
{
    for (const char* mask : {"DD/MM/YY", "DD/MM/RR", "DD/MM", "YYYY", "HH24:MI", "DD/MM/YYY"}) {
        const QString error = pg_->errorOf(QStringLiteral("SELECT TO_DATE('01/01/95', '%1') FROM DUAL").arg(QLatin1String(mask)));
        EXPECT_TRUE(error.contains(QLatin1String("on PostgreSQL"))) << mask << ": " << error.toStdString();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT TO_CHAR(TO_DATE('1995 03 01', 'RRRR MM DD'), 'DD/MM/RR'), TO_CHAR(TO_DATE('2460375', 'J'), 'DD/MM/YYYY') FROM DUAL")),
              QStringLiteral("01/03/95|05/03/2024"));
}

// A detail query is prepared while the master's rows are still arriving.
TEST_F(PgStatements, TranslatesWhileAnotherQueryStreams)
{
    ASSERT_TRUE(pg_->serverExec(QStringLiteral("CREATE TABLE vorna.muitos AS SELECT g AS n FROM generate_series(1, 20000) g")));
    db::Query master(pg_->database());
    master.setUniDirectional(true);
    master.setText(QStringLiteral("SELECT N FROM VORNA.MUITOS ORDER BY N"));
    master.open();
    ASSERT_FALSE(master.eof());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM VORNA_MAT.CAMARA C WHERE C.ID_CAMARA = '100'")), QStringLiteral("1"));
    int rows = 0;
    for (; !master.eof(); master.next())
        ++rows;
    EXPECT_EQ(rows, 20000);
}

// A quoted name is one name whatever it holds.
TEST_F(PgStatements, QuotedNamesStayWhole)
{
    ASSERT_TRUE(pg_->serverExec(QStringLiteral("CREATE TABLE vorna.\"a.b\" (\"n\"\"x\" numeric); INSERT INTO vorna.\"a.b\" VALUES (4)")));
    EXPECT_EQ(one(QStringLiteral("SELECT T.\"N\"\"x\" FROM VORNA.\"a.b\" T")), QStringLiteral("4"));
    const QString error = pg_->errorOf(QStringLiteral("SELECT COUNT(*) FROM \"x\"\"; DROP TABLE vorna.etiqueta; --\""));
    EXPECT_TRUE(error.contains(QLatin1String("does not exist"))) << error.toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM VORNA.ETIQUETA")), QStringLiteral("3"));
}

TEST_F(PgStatements, SupportScriptRunsAgainOverItself)
{
    EXPECT_TRUE(pg_->serverExec(sql::postgresSupportScript()));
    EXPECT_EQ(one(QStringLiteral("SELECT 'x' || 0.5 FROM DUAL")), QStringLiteral("x.5"));
}

} // namespace
