// Creating the host database on a server: the same plant as a file, table by
// table; all or nothing; a database already holding it is refused as it is.
#include "tests/hostdb/postgres/ServerPlant.h"

#include "hostdb/postgres/PgHostDatabase.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace hostdb::pg;
using namespace hostdb::pg::test;

namespace {

// The pattern takes in vorna and each schema whose name starts with it, such as vorna_pcp, and
// est03 is matched by its exact name. A result of 0 therefore means that none of the plant's
// schemas is there.
int schemaCount(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'vorna%' OR nspname = 'est03'"))
        .value_or(QString()).toInt();
}

// One plant to build on both sides. GoogleTest finds PrintTo through the argument's type, so a
// failing case prints its name rather than the raw bytes of the options.
struct PlantCase {
    const char* name;
    hostdb::CreateOptions options;
    friend void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }
};

class SamePlant : public testing::TestWithParam<PlantCase> {};

TEST_P(SamePlant, EveryTableHoldsTheFilesRows)
{
    ScratchRole role; // dropped after the database that grants it rights
    PgScratchDatabase scratch(QStringLiteral("c_"));
    if (!scratch.isValid())
        return;
    ServerCreateOptions options;
    options.plant = GetParam().options;
    options.loginRole = role.name();
    const ServerCreateResult result = createServerDatabase(scratch.conninfo(), options);

    // Built from the same options as the server's database, so any difference in the sums below
    // comes from how the server was loaded.
    const auto file = makeFilePlant(GetParam().options);
    Connection conn(scratch.conninfo());
    qint64 rows = 0;
    // The file's own table list drives the comparison, so a table added to the plant is covered
    // without a change here.
    for (const TableDef& table : readTables(file->db.get())) {
        if (table.schema == QLatin1String("est03"))
            continue; // the settings: checked below, the clock moved on between the two builds
        SCOPED_TRACE(table.qualified().toStdString());
        const TableSum expected = fileChecksum(file->db.get(), table);
        EXPECT_EQ(serverChecksum(conn, table), expected);
        rows += expected.rows;
    }
    // Two empty plants would have equal sums as well, so at least one row must have been compared.
    EXPECT_GT(rows, 0);
    // The view must give one row per entry lot: a join that dropped or multiplied lots would
    // change the count.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM vorna.v_posicao_etiqueta")),
              conn.scalar(QStringLiteral("SELECT count(*) FROM vorna_pcp.lote_entrada")));
    // Only the names of the settings are compared, sorted so that the order of insertion does not
    // matter.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY name) FROM est03.host_setting")),
              QStringLiteral("clock_offset_seconds,database_user,default_company,nls_date_format,nls_numeric_characters"));
    // Keys and indexes as declared.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_lote_entrada_estoque'")),
              QStringLiteral("1"));
    // The copied row gets an id moved up by 1000000 but keeps its codigo_camara, so the insert is
    // meant to fail on the repeated code and not on the id.
    EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO vorna_mat.camara (id_camara, codigo_camara) "
                                          "SELECT id_camara + 1000000, codigo_camara FROM vorna_mat.camara LIMIT 1")),
                 db::DbError);
    // The loop left the est03 tables out of rows, while the total reported by the create counts
    // them too, hence strictly greater.
    EXPECT_GT(result.rows, rows);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Plants, SamePlant,
                         testing::Values(PlantCase{"fixture", fixtureOptions()}, PlantCase{"sample", sampleOptions(3000)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreateServer, RefusesADatabaseThatHoldsThePlantAndLeavesIt)
{
    ScratchRole role; // dropped after the database that grants it rights
    PgScratchDatabase scratch(QStringLiteral("c_"));
    if (!scratch.isValid())
        return;
    ServerCreateOptions options;
    options.plant = fixtureOptions();
    options.loginRole = role.name();
    createServerDatabase(scratch.conninfo(), options);
    Connection conn(scratch.conninfo());
    // One row is removed to mark the database: a second create that reloaded the table would bring
    // it back and change the count compared at the end.
    conn.exec(QStringLiteral("DELETE FROM vorna_mat.camara WHERE id_camara = (SELECT min(id_camara) FROM vorna_mat.camara)"));
    const auto before = conn.scalar(QStringLiteral("SELECT count(*) FROM vorna_mat.camara"));

    try {
        createServerDatabase(scratch.conninfo(), options);
        // Reached only when no exception came. FAIL returns from the test at once, so the count
        // below is not compared in that case.
        FAIL() << "a second create went through";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("already holds"))) << e.message().toStdString();
    }
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM vorna_mat.camara")), before);
}

// A failure late in the transaction (here the roles, after every table is
// loaded) leaves no schema, table or role behind.
TEST(CreateServer, AFailureLeavesTheDatabaseUntouched)
{
    PgScratchDatabase scratch(QStringLiteral("c_"));
    if (!scratch.isValid())
        return;
    ServerCreateOptions options;
    options.plant = fixtureOptions();
    options.loginRole = QStringLiteral("vorna_user"); // the group role itself
    EXPECT_THROW(createServerDatabase(scratch.conninfo(), options), db::DbError);
    // Opened after the failed create, so it sees only what was committed.
    Connection conn(scratch.conninfo());
    EXPECT_EQ(schemaCount(conn), 0);
    // Extensions are not schemas, so schemaCount would miss one left behind.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'orafce'")), QStringLiteral("0"));
}

TEST(CreateServer, BadConnectionStringsGiveAClearError)
{
    const QString server = pgTestServer();
    if (server.isEmpty())
        return;
    struct Case {
        QString conninfo;
        const char* expected;
    };
    // The first case names a socket folder that is not there, the next two cannot be parsed, and
    // the last reaches the real server but asks for a database it does not have. That last one is
    // why the test needs a server.
    const Case cases[] = {
        {QStringLiteral("host=/tmp/est03-no-such-folder dbname=x"), "Cannot connect to the PostgreSQL server"},
        {QStringLiteral("postgresql:///db?nosuchoption=1"), "Invalid PostgreSQL connection string"},
        {QStringLiteral("dbname='unterminated"), "Invalid PostgreSQL connection string"},
        {testsupport::withConnectionOption(server, QStringLiteral("dbname"), QStringLiteral("c_no_such_database")),
         "does not exist"},
    };
    ServerCreateOptions options;
    options.plant = fixtureOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conninfo.toStdString());
        try {
            createServerDatabase(c.conninfo, options);
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // cases.
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected))) << e.message().toStdString();
        }
    }
}

TEST(ConnectionString, ToldFromAFilePath)
{
    EXPECT_TRUE(isConnectionString(QStringLiteral("postgresql:///db?host=/tmp")));
    EXPECT_TRUE(isConnectionString(QStringLiteral("postgres://u@h/db")));
    EXPECT_TRUE(isConnectionString(QStringLiteral("host=/tmp dbname=db")));
    // Spaces before the keyword and around the equals sign are allowed.
    EXPECT_TRUE(isConnectionString(QStringLiteral(" dbname = db")));
    EXPECT_FALSE(isConnectionString(QStringLiteral("/var/lib/est03/host.db")));
    // An equals sign alone does not make a connection string: here it is part of a file name
    // behind a folder.
    EXPECT_FALSE(isConnectionString(QStringLiteral("plants/a=b.db")));
    EXPECT_FALSE(isConnectionString(QStringLiteral("host.db")));
}

} // namespace
