// The module's login role on the server: nothing before SET ROLE, read-only
// stock after it, no objects of its own, and a scram-sha-256 password.
#include "tests/hostdb/postgres/ServerPlant.h"

#include "hostdb/postgres/PgHostDatabase.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hostdb::pg;
using namespace hostdb::pg::test;

namespace {

// The SQLSTATE of a refused statement (as a number: 42501 insufficient
// privilege), or 0 when it ran.
int refusal(Connection& conn, const QString& sql)
{
    try {
        conn.exec(sql);
        return 0;
    } catch (const db::DbError& e) {
        return e.code();
    }
}

TEST(ServerSecurity, TheModuleRoleReadsStockOnlyThroughItsGroupRole)
{
    ScratchRole role; // dropped after the database that grants it rights
    PgScratchDatabase scratch(QStringLiteral("c_"));
    if (!scratch.isValid())
        return;
    ServerCreateOptions options;
    options.plant = fixtureOptions();
    options.loginRole = role.name();
    createServerDatabase(scratch.conninfo(), options);

    Connection admin(scratch.conninfo());
    const Result attributes = admin.query(QStringLiteral(
        "SELECT rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolcanlogin, left(rolpassword, 14) FROM pg_authid WHERE rolname = $1"),
        {role.name()});
    ASSERT_EQ(rowCount(attributes), 1);
    EXPECT_EQ(text(attributes, 0, 0) + text(attributes, 0, 1) + text(attributes, 0, 2) + text(attributes, 0, 3)
                  + text(attributes, 0, 4),
              QStringLiteral("ffff") + u't');
    EXPECT_EQ(text(attributes, 0, 5), QStringLiteral("SCRAM-SHA-256$"));

    // The module logs in with its password from a password file, as an
    // installation keeps it; a wrong one is refused where the server asks.
    QTemporaryDir folder;
    const auto moduleLogin = [&](const QString& password) {
        const QString path = folder.filePath(password);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QStringLiteral("*:*:*:%1:%2\n").arg(role.name(), password).toUtf8());
        file.close();
        return testsupport::withConnectionOption(
            testsupport::withConnectionOption(scratch.conninfo(), QStringLiteral("user"), role.name()),
            QStringLiteral("passfile"), path);
    };
    try {
        Connection wrong(moduleLogin(QStringLiteral("not-the-password")));
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("password authentication failed"))) << e.message().toStdString();
    }
    Connection module(moduleLogin(options.plant.settings.rolePassword));
    // The session facts are there at once; the stock is not.
    module.exec(QStringLiteral("SELECT est03.open_session(), est03.host_sysdate(), est03.host_user()"));
    EXPECT_EQ(refusal(module, QStringLiteral("SELECT count(*) FROM vorna.v_posicao_etiqueta")), 42501);

    module.exec(QStringLiteral("SET ROLE vorna_user"));
    EXPECT_EQ(module.scalar(QStringLiteral("SELECT count(*) FROM vorna.v_posicao_etiqueta")),
              admin.scalar(QStringLiteral("SELECT count(*) FROM vorna_pcp.lote_entrada")));
    EXPECT_EQ(module.scalar(QStringLiteral("SELECT vorna_pcp.pkg_parametros__reformata_cod_rastreabilidade(1, '123456789')")),
              QStringLiteral("12.345-6789"));
    // What the module writes, it may write.
    module.exec(QStringLiteral("INSERT INTO pg_temp.clausula_in (chave, numero) VALUES (1, 1);"
                               "INSERT INTO vorna.vorna_session (name, c_value) VALUES ('X', 'y');"
                               "DELETE FROM vorna.vorna_session WHERE name = 'X';"
                               "SELECT vorna_fis.pkg_inconsistencia_contabil__grava_inconsistencia();"));
    // Nothing else.
    const char* const refused[] = {
        "INSERT INTO vorna_pcp.lote_entrada (id, tipo, sequencial_produto) VALUES (-1, 'E', 1)",
        "UPDATE vorna_pcp.lote_entrada SET peso = 0",
        "DELETE FROM vorna_ven.produto",
        "UPDATE vorna.vorna_session SET c_value = 'z'",
        "SELECT * FROM est03.host_setting",
        "CREATE TABLE vorna.mine (x int)",
        "CREATE TABLE public.mine (x int)",
        "CREATE SCHEMA mine",
        "CREATE FUNCTION vorna.f() RETURNS int LANGUAGE sql AS 'SELECT 1'",
        "DROP VIEW vorna.v_posicao_etiqueta",
        "ALTER TABLE vorna_pcp.lote_entrada ADD COLUMN x int",
        "TRUNCATE vorna_pcp.lote_entrada",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(refusal(module, QString::fromLatin1(sql)), 42501);
    }
    // The login role holds none of it on its own either.
    module.exec(QStringLiteral("RESET ROLE"));
    EXPECT_EQ(refusal(module, QStringLiteral("SELECT count(*) FROM vorna_ven.produto")), 42501);
    EXPECT_EQ(refusal(module, QStringLiteral("CREATE SCHEMA mine")), 42501);
    EXPECT_NE(refusal(module, QStringLiteral("SET ROLE postgres")), 0);
}

} // namespace
