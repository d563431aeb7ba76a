// Parameters of a PostgreSQL statement text become $n; nothing else does.
#include "platform/db/PgText.h"

#include <gtest/gtest.h>

namespace {

TEST(PgText, NumbersParametersOutsideQuotesAndComments)
{
    struct Case {
        const char* text;
        const char* sql;
        QStringList names;
    };
    const Case cases[] = {
        {"SELECT :A, :B, :A", "SELECT $1, $2, $1", {"A", "B"}},
        {"SELECT x::numeric(10,2) FROM t WHERE y = :Y1_#", "SELECT x::numeric(10,2) FROM t WHERE y = $1", {"Y1_#"}},
        {"SELECT ':A', \":A\", 'it''s :B' || :C", "SELECT ':A', \":A\", 'it''s :B' || $1", {"C"}},
        {"SELECT E'\\' :A' , :B", "SELECT E'\\' :A' , $1", {"B"}},
        {"SELECT 1 -- :A\n, /* :B /* :C */ */ :D", "SELECT 1 -- :A\n, /* :B /* :C */ */ $1", {"D"}},
        {"DO $body$ BEGIN x := :A; END $body$; SELECT $$ :B $$, :C", "DO $body$ BEGIN x := :A; END $body$; SELECT $$ :B $$, $1", {"C"}},
        {"SELECT a[1:2], :lower, :N", "SELECT a[1:2], :lower, $1", {"N"}},
        {"SELECT 'unterminated :A", "SELECT 'unterminated :A", {}},
    };
    for (const Case& c : cases) {
        const db::PgStatementText out = db::numberParameters(QString::fromUtf8(c.text));
        EXPECT_EQ(out.sql, QByteArray(c.sql)) << c.text;
        EXPECT_EQ(out.names, c.names) << c.text;
    }
}

} // namespace
