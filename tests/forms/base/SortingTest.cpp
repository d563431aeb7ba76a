// Sorting by a column title: the marker lines and the sorting line at the
// end of the consult statement, and the query reopened in that order.
#include "forms/base/C_Consult_Form5.h"
#include "forms/base/SortClause.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace forms;

namespace {

// Runs title clicks against a small in-memory SQLite table and checks both the rewritten statement
// and the rows it returns. CliqueTitulo() edits the query's text and leaves the query open in the
// new order, so column() can read it at once. The quoting of field names is checked on
// sortedByField() alone, without a database.
class SortingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
        sqlite3_exec(handle,
                     "create table t (CODIGO INTEGER, NOME VARCHAR2(10));"
                     "insert into t values (1, 'c'), (2, 'a'), (3, 'b');",
                     nullptr, nullptr, nullptr);
        database.attachHandle(handle);
        query.setDatabase(&database);
    }
    // The query and the database close first: sqlite3_close refuses a connection that still has
    // unfinalized statements.
    void TearDown() override
    {
        query.close();
        database.close();
        sqlite3_close(handle);
    }
    // Needs an open query and leaves it at its end; each call starts again from the first row.
    QStringList column(int index)
    {
        QStringList out;
        for (query.first(); !query.eof(); query.next())
            out << query.field(index).asString();
        return out;
    }

    sqlite3* handle = nullptr;
    db::Database database{"Sort_Base"};
    db::Query query;
    TF_Consult_Form5 window;
};

TEST_F(SortingTest, TwoTitleClicksLeaveOneOfEachMarkerAndTheLastSorting)
{
    query.setText("SELECT CODIGO, NOME\nFROM t");
    window.CliqueTitulo(query, "CODIGO");
    // The second click must replace the CODIGO sorting, not add to it: by CODIGO the names would
    // read c, a, b.
    window.CliqueTitulo(query, "NOME");
    EXPECT_EQ(query.lines(), (QStringList{"SELECT CODIGO, NOME", "FROM t", "/* Clausula WHERE */",
                                          "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    ASSERT_TRUE(query.isOpen());
    EXPECT_EQ(column(1), (QStringList{"a", "b", "c"}));
}

TEST_F(SortingTest, ADesignedSortingIsReplacedWithoutAWhereMarker)
{
    query.setText("SELECT CODIGO, NOME FROM t\n/* Clausula WHERE */\nWHERE CODIGO > 1\n"
                  "/* Clausula ORDER BY */\nORDER BY NOME");
    window.CliqueTitulo(query, "CODIGO");
    EXPECT_EQ(query.lines(), (QStringList{"SELECT CODIGO, NOME FROM t", "/* Clausula WHERE */", "WHERE CODIGO > 1",
                                          "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    // Row 1 stays out, so the designed WHERE survives the change of sorting.
    EXPECT_EQ(column(0), (QStringList{"2", "3"}));
}

TEST_F(SortingTest, AQuoteInAFieldNameIsDoubled)
{
    // Inside a quoted SQL identifier a quote is written twice, so A"B becomes "A""B".
    EXPECT_EQ(sortedByField({"SELECT 1"}, "A\"B").last(), "ORDER BY \"A\"\"B\"");
}

} // namespace
