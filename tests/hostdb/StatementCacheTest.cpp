// The routines keep their statements prepared for the life of the
// connection: the same answers call after call, one prepared statement per
// text (seen through SQLite's own statement list and run counters), the same
// errors, and a connection that still closes.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Routines.h"
#include "hostdb/Session.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hostdb::test {
namespace {

// The connection's live statements whose text is exactly sql.
std::vector<sqlite3_stmt*> statementsOf(sqlite3* db, const char* sql)
{
    std::vector<sqlite3_stmt*> out;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (qstrcmp(sqlite3_sql(s), sql) == 0)
            out.push_back(s);
    return out;
}

QString rowsOf(sqlite3* db, const QString& sql)
{
    Statement q(db, sql);
    QStringList rows;
    while (q.step())
        rows << (q.isNull(0) ? QStringLiteral("<null>") : q.text(0));
    return rows.join(u',');
}

class StatementCache : public ::testing::Test {
protected:
    FixtureFile file;
    SqliteHandle conn = file.connect();
    sqlite3* h() { return conn.get(); }
    hostdb::StatementCache& cache() { return sessionOf(h())->statements; }
};

// Each routine that reads a table, called once per row of one statement and
// again in statements of their own: same answers, and its statement is
// prepared once and then only run again.
TEST_F(StatementCache, EveryRoutineRunsOnePreparedStatementPerText)
{
    constexpr int kRows = 40;
    const auto perRow = [](const char* call) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                              " SELECT DISTINCT %2 FROM n")
            .arg(kRows)
            .arg(QLatin1String(call));
    };
    const struct {
        const char* call;
        const char* rows;       // distinct results over kRows calls
        const char* statement;  // a statement the routine runs
        int runsPerCall;        // 0: runs once per statement, not per call
    } cases[] = {
        {"vorna_pcp__numero_referencia_cliente(CASE i % 2 WHEN 1 THEN 500 ELSE 999 END)", "REF-ABC-1234567,<null>",
         "SELECT numero_referencia_cliente FROM vorna_ven__ordem_venda WHERE id_ordem_venda = ?", 1},
        {"vorna__permissao_empresa(1 + i % 3)", "1,0",
         "SELECT 1 FROM vorna__usuario_empresa WHERE usuario = ? AND codigo_empresa = ?", 1},
        {"vorna__permissao_empresa(1)", "1", "SELECT host_user()", 1},
        {"vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, '1234567')", "12.345-67",
         "SELECT mascara_rastreabilidade FROM vorna_pcp__parametros WHERE codigo_empresa = ?", 0},
        {"host_user()", "VORNA", "SELECT value FROM host_setting WHERE name = ?", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const QString sql = perRow(c.call);
        EXPECT_EQ(rowsOf(h(), sql), QLatin1String(c.rows));
        const quint64 prepared = cache().prepareCount();
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(rowsOf(h(), sql), QLatin1String(c.rows));
        EXPECT_EQ(cache().prepareCount(), prepared) << "a routine compiled a statement again";

        const std::vector<sqlite3_stmt*> kept = statementsOf(h(), c.statement);
        ASSERT_EQ(kept.size(), 1u);
        if (c.runsPerCall > 0) {
            EXPECT_GE(sqlite3_stmt_status(kept[0], SQLITE_STMTSTATUS_RUN, 0), 4 * kRows * c.runsPerCall);
        }
    }
    // The clock, the role check and the company read settings through the
    // same statement; inconsistencies run theirs again on every call.
    exec(h(), QStringLiteral("SELECT host_sysdate(), vorna__pkg_vorna__get_empresa(), "
                             "host_set_role('VORNA_USER', '%1')").arg(testRolePassword()));
    for (int i = 0; i < 2; ++i) {
        exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
        exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__zera_inconsistencia()"));
    }
    const quint64 prepared = cache().prepareCount();
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__zera_inconsistencia()"));
    EXPECT_EQ(cache().prepareCount(), prepared);
    EXPECT_EQ(statementsOf(h(), "SELECT value FROM host_setting WHERE name = ?").size(), 1u);
    EXPECT_EQ(statementsOf(h(), "DELETE FROM vorna_fis__ctb_online_erro").size(), 1u);
}

// A text already stepping further up the stack gets a statement of its own,
// which is finalized after use; the kept one stays the only one kept.
TEST_F(StatementCache, ATextInUseGetsAStatementOfItsOwn)
{
    const QString sql = QStringLiteral("SELECT name FROM host_setting ORDER BY name");
    Statement outer = cache().statement(sql);
    ASSERT_TRUE(outer.step());
    const QString first = outer.text(0);
    {
        Statement inner = cache().statement(sql);
        EXPECT_NE(inner.handle(), outer.handle());
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(inner.text(0), first);
        ASSERT_TRUE(outer.step());
        EXPECT_NE(outer.text(0), first);
    }
    EXPECT_EQ(statementsOf(h(), sql.toUtf8().constData()).size(), 1u);
    sqlite3_stmt* kept = outer.handle();
    outer = Statement(h(), QStringLiteral("SELECT 1")); // hands the kept one back, reset
    Statement again = cache().statement(sql);
    EXPECT_EQ(again.handle(), kept);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.text(0), first) << "a statement handed back starts again from its first row";
}

// A table gone under a kept statement fails as it does for a statement
// compiled fresh, and a bad call leaves the kept statement usable.
TEST_F(StatementCache, ErrorsAreThoseOfAFreshStatement)
{
    const QString call = QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente(500)");
    EXPECT_EQ(textOf(h(), call), QStringLiteral("REF-ABC-1234567"));
    EXPECT_FALSE(errorOf(h(), QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente('x')")).isEmpty());
    EXPECT_EQ(textOf(h(), call), QStringLiteral("REF-ABC-1234567"));

    auto fresh = file.connect();
    exec(h(), QStringLiteral("DROP TABLE vorna_ven__ordem_venda"));
    const QString kept = errorOf(h(), call);
    EXPECT_TRUE(kept.contains(QLatin1String("no such table"))) << kept.toStdString();
    EXPECT_EQ(errorOf(fresh.get(), call), kept);
}

// Kept statements never hold a connection open: sqlite3_close (which
// refuses while any statement is unfinalized) closes it.
TEST_F(StatementCache, TheConnectionStillCloses)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().toUtf8().constData(), &raw), SQLITE_OK);
    installRoutines(raw);
    EXPECT_EQ(textOf(raw, QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente(500)")), QStringLiteral("REF-ABC-1234567"));
    ASSERT_NE(sqlite3_next_stmt(raw, nullptr), nullptr);
    EXPECT_EQ(sqlite3_close(raw), SQLITE_OK);
}

} // namespace
} // namespace hostdb::test
