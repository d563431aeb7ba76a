// The report's value lists on a server travel with the statement: "X IN
// (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = n)" for keys 1 to 4
// reads the database object's list as an array in a session setting and gives what the
// same members in the table give, IN and NOT IN, NULL members, an empty
// list, texts that an array literal must quote; inside a read-only
// transaction, since nothing is written.
#include "tests/platform/sql/PgSqlFixture.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace sqltest;

namespace {

// Ten numbers and their texts: 0, 1.5, 3, ... 13.5.
const char* const kValues =
    "(SELECT N, TO_CHAR(N) T FROM (SELECT LEVEL_N * 1.5 N FROM (SELECT 0 LEVEL_N FROM DUAL UNION ALL SELECT 1 FROM DUAL"
    " UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL UNION ALL SELECT 4 FROM DUAL UNION ALL SELECT 5 FROM DUAL"
    " UNION ALL SELECT 6 FROM DUAL UNION ALL SELECT 7 FROM DUAL UNION ALL SELECT 8 FROM DUAL UNION ALL SELECT 9 FROM DUAL)))";

class PgValueLists : public OwnPgStock {
protected:
    // The same members in the database object's list (key) and in the
    // table under a key that does not travel (key + 10).
    void add(int key, const db::Value& member)
    {
        const bool text = member.kind() == db::Value::Kind::Text || member.isNull();
        db::ValueLists& lists = pg_->database()->valueLists();
        if (text)
            lists.addText(key, member.isNull() ? QString() : member.toText());
        else
            lists.addNumber(key, member.toFloat());
        pg_->exec(QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN (CHAVE, %1) VALUES (:K, :V)")
                      .arg(text ? QStringLiteral("CARACTER") : QStringLiteral("NUMERO")),
                  {{QStringLiteral("K"), db::Value::fromInteger(key + 10)}, {QStringLiteral("V"), member}});
    }
};

TEST_F(PgValueLists, ListsOnTheClientReadAsTheTable)
{
    if (!pg_)
        return;
    pg_->serverExec(QStringLiteral("DELETE FROM vorna.clausula_in"));
    for (double n : {1.5, 3.0, 12.0})
        add(1, db::Value::fromFloat(n));
    add(3, db::Value::fromText(QStringLiteral("4.5")));
    add(3, db::Value::fromText(QStringLiteral("a\"b\\c,{d}")));
    add(3, db::Value::fromText(QStringLiteral("6")));
    add(4, db::Value::fromFloat(9));
    add(4, db::Value());
    // Key 2 is empty: in the list and in the table.

    const struct {
        const char* name;
        const char* condition; // over N (a number) and T (its text); %1 the key
    } cases[] = {
        {"numbers", "N IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = %1)"},
        {"numbers not in", "N NOT IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = %1)"},
        {"texts", "T IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = %1)"},
        {"texts not in", "T NOT IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = %1)"},
    };
    ASSERT_TRUE(pg_->serverExec(QStringLiteral("BEGIN READ ONLY")));
    for (const auto& c : cases) {
        for (int key = 1; key <= 4; ++key) {
            SCOPED_TRACE(std::string(c.name) + " key " + std::to_string(key));
            const QString select = QStringLiteral("SELECT N FROM %1 WHERE %2 ORDER BY N").arg(QLatin1String(kValues));
            const QString travelling = select.arg(QString::fromLatin1(c.condition).arg(key));
            const QString table = select.arg(QString::fromLatin1(c.condition).arg(key + 10));
            EXPECT_TRUE(pg_->translated(travelling).contains(QStringLiteral("est03.list_%1").arg(key)))
                << pg_->translated(travelling).toStdString();
            EXPECT_EQ(rowsText(pg_->run(travelling)), rowsText(pg_->run(table)));
        }
    }
    ASSERT_TRUE(pg_->serverExec(QStringLiteral("ROLLBACK")));
    // Cleared, the list is empty again.
    pg_->database()->valueLists().clear(1);
    EXPECT_EQ(rowsText(pg_->run(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 1 IN "
                                               "(SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 1)"))),
              QStringLiteral("0"));
}

} // namespace
