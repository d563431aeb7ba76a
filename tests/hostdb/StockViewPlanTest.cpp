// The stock view in a file: SQLite's own program for each statement opens
// the quartering and slaughter tables only when the statement names the
// slaughter lot, and the view's lot number is the one the joins give.
#include "tests/hostdb/HostDbTestSupport.h"
#include "tests/hostdb/StockViewStatements.h"

#include "hostdb/SqliteUtil.h"
#include "platform/sql/OracleTranslator.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

using namespace hostdb;
using namespace hostdb::test;

namespace {

class StockViewFile : public testing::Test {
protected:
    void SetUp() override
    {
        db_ = fixture_.connect();
        translator_.attach(db_.get());
    }
    QString translated(const char* oracle) { return translator_.translate(QString::fromUtf8(oracle), db_.get())->statements.last(); }

    // The root pages of the tables behind the lot number and of their indexes.
    std::set<qint64> slaughterPages()
    {
        std::set<qint64> pages;
        Statement s(db_.get(), QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE tbl_name IN"
                                              " ('vorna_pcp__quarteio', 'vorna_pec__registro_abate', 'vorna_pec__lote_abate')"
                                              " AND rootpage > 0"));
        while (s.step())
            pages.insert(s.integer(0));
        return pages;
    }
    // Whether the compiled statement opens any of those pages of the main
    // database for reading.
    bool readsAny(const QString& sql, const std::set<qint64>& pages)
    {
        Statement s(db_.get(), QStringLiteral("EXPLAIN ") + sql);
        bool reads = false;
        while (s.step())
            if (s.text(1) == QLatin1String("OpenRead") && s.integer(4) == 0 && pages.count(s.integer(3)))
                reads = true;
        return reads;
    }
    QString queryPlan(const QString& sql)
    {
        Statement s(db_.get(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QString plan;
        while (s.step())
            plan += QStringLiteral("\n  ") + s.text(3);
        return plan;
    }
    QStringList rows(const QString& sql)
    {
        Statement s(db_.get(), sql);
        QStringList out;
        while (s.step())
            out << s.text(0) + u'|' + (s.isNull(1) ? QStringLiteral("null") : s.text(1));
        return out;
    }

    FixtureFile fixture_;
    SqliteHandle db_;
    sql::OracleTranslator translator_;
};

TEST_F(StockViewFile, ReadsTheSlaughterTablesOnlyForTheLot)
{
    const auto pages = slaughterPages();
    ASSERT_FALSE(pages.empty());
    for (const StockViewStatement& c : kStockViewStatements) {
        const QString sql = translated(c.text);
        EXPECT_EQ(readsAny(sql, pages), c.readsSlaughterLot) << c.name << "\n" << qPrintable(sql) << qPrintable(queryPlan(sql));
    }
}

TEST_F(StockViewFile, LotNumberIsTheOneTheJoinsGive)
{
    const QStringList byJoins = rows(translated(kLotNumberByJoins));
    EXPECT_EQ(rows(translated(kLotNumberByView)), byJoins);
    EXPECT_EQ(byJoins.size(), integerOf(db_.get(), QStringLiteral("SELECT count(*) FROM vorna_pcp__lote_entrada")));
    // The fixture has labels with a quarter and a lot, and labels without.
    EXPECT_GT(integerOf(db_.get(), QStringLiteral("SELECT count(numero_lote_abate) FROM vorna__v_posicao_etiqueta")), 0);
    EXPECT_GT(integerOf(db_.get(), QStringLiteral("SELECT count(*) - count(numero_lote_abate) FROM vorna__v_posicao_etiqueta")), 0);
}

} // namespace
