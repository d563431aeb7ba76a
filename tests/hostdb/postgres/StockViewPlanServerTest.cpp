// The stock view on the server: the server's plan for each statement scans
// the quartering and slaughter tables only when the statement names the
// slaughter lot, and the view's lot number is the one the joins give.
#include "tests/hostdb/StockViewStatements.h"
#include "tests/hostdb/postgres/ServerPlant.h"

#include "hostdb/postgres/PgHostDatabase.h"
#include "platform/sql/OracleTranslator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace hostdb::pg;
using namespace hostdb::pg::test;
using hostdb::test::kLotNumberByJoins;
using hostdb::test::kLotNumberByView;
using hostdb::test::kStockViewStatements;
using hostdb::test::StockViewStatement;

namespace {

// Every table a plan node (or a sub-plan under it) scans, as schema.name.
void scannedTables(const QJsonObject& node, QStringList& out)
{
    // Only nodes that scan a table carry this key; joins, sorts and the like just pass the search
    // on to their children. A table scanned twice is listed twice, which does no harm as the list
    // is only searched.
    if (node.contains(QLatin1String("Relation Name")))
        out << node.value(QLatin1String("Schema")).toString() + u'.' + node.value(QLatin1String("Relation Name")).toString();
    // A node without children has no "Plans" key; the value then reads as an empty array and the
    // recursion ends.
    for (const QJsonValue& child : node.value(QLatin1String("Plans")).toArray())
        scannedTables(child.toObject(), out);
}

// The database is made once for the suite and only read by the tests, while the connection and the
// translator are new for each test.
class StockViewServer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariable("EST03_TEST_PG").isEmpty())
            return;
        scratch_ = new PgScratchDatabase(QStringLiteral("c_"));
        role_ = new ScratchRole;
        ServerCreateOptions options;
        options.plant = fixtureOptions();
        options.loginRole = role_->name();
        createServerDatabase(scratch_->conninfo(), options);
    }
    static void TearDownTestSuite()
    {
        // The database first, since the role has rights in it.
        delete scratch_;
        delete role_;
        scratch_ = nullptr;
        role_ = nullptr;
    }
    void SetUp() override
    {
        if (pgTestServer().isEmpty())
            return;
        conn_ = std::make_unique<Connection>(scratch_->conninfo());
        // The translator is attached to the same connection that translated() later hands it, so
        // SetUp must come before any translation.
        translator_.attachPostgres(conn_->handle());
    }
    // The statement must be one that translates, as the result is used directly. Where the
    // translation has several statements, the last one is taken.
    QString translated(const char* oracle)
    {
        return translator_.translatePostgres(QString::fromUtf8(oracle), conn_->handle())->statements.last();
    }
    QStringList tablesScanned(const QString& sql)
    {
        // EXPLAIN without ANALYZE only plans the statement and does not run it. VERBOSE is needed
        // for the "Schema" key that scannedTables reads.
        const auto plan = conn_->scalar(QStringLiteral("EXPLAIN (VERBOSE, FORMAT JSON) ") + sql);
        QStringList out;
        const QJsonArray top = QJsonDocument::fromJson(plan.value_or(QString()).toUtf8()).array();
        for (const QJsonValue& v : top)
            scannedTables(v.toObject().value(QLatin1String("Plan")).toObject(), out);
        return out;
    }
    // Joins the first two columns of each row, as in "17|null", and keeps the order of the result,
    // so two queries compare equal only if they sort alike.
    QStringList rows(const QString& sql)
    {
        const Result r = conn_->query(sql);
        QStringList out;
        for (int i = 0; i < rowCount(r); ++i)
            out << text(r, i, 0) + u'|' + (isNull(r, i, 1) ? QStringLiteral("null") : text(r, i, 1));
        return out;
    }

    static inline PgScratchDatabase* scratch_ = nullptr;
    static inline ScratchRole* role_ = nullptr;
    std::unique_ptr<Connection> conn_;
    sql::OracleTranslator translator_;
};

TEST_F(StockViewServer, ScansTheSlaughterTablesOnlyForTheLot)
{
    if (!conn_)
        return;
    for (const StockViewStatement& c : kStockViewStatements) {
        const QString sql = translated(c.text);
        const QStringList tables = tablesScanned(sql);
        // Each statement reads the stock, so this table must be in the plan. Without the check an
        // unreadable plan would give an empty list and pass for one that spares the slaughter
        // tables.
        ASSERT_TRUE(tables.contains(QLatin1String("vorna_pcp.lote_entrada"))) << c.name << ": " << qPrintable(tables.join(u','));
        // One of the three tables is enough to count as reading the slaughter lot.
        const bool reads = tables.contains(QLatin1String("vorna_pcp.quarteio"))
            || tables.contains(QLatin1String("vorna_pec.registro_abate")) || tables.contains(QLatin1String("vorna_pec.lote_abate"));
        // Works both ways: it fails on a needless scan and also when a statement that names the
        // lot does not reach these tables.
        EXPECT_EQ(reads, c.readsSlaughterLot) << c.name << ": " << qPrintable(tables.join(u',')) << "\n" << qPrintable(sql);
    }
}

TEST_F(StockViewServer, LotNumberIsTheOneTheJoinsGive)
{
    if (!conn_)
        return;
    const QStringList byJoins = rows(translated(kLotNumberByJoins));
    EXPECT_EQ(rows(translated(kLotNumberByView)), byJoins);
    // One row per entry lot, so the comparison above covered the whole stock.
    EXPECT_EQ(QString::number(byJoins.size()), conn_->scalar(QStringLiteral("SELECT count(*) FROM vorna_pcp.lote_entrada")));
    // count of a column skips nulls. If no lot number were set, both lists could agree on nulls
    // alone and prove nothing.
    EXPECT_NE(conn_->scalar(QStringLiteral("SELECT count(numero_lote_abate) FROM vorna.v_posicao_etiqueta")), QStringLiteral("0"));
}

} // namespace
