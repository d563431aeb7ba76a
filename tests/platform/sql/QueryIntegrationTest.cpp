// The adapter under db::Query: Oracle text with bound parameters, date
// fields typed as dates, and errors that never carry a role's password.
#include "tests/platform/sql/SqlFixture.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

using namespace sqltest;

namespace {

class QueryOverAdapter : public SqlFixture {
protected:
    void SetUp() override
    {
        SqlFixture::SetUp();
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database_->setTranslator(translator_);
        database_->attachHandle(db_);
    }
    void TearDown() override
    {
        database_.reset();
        SqlFixture::TearDown();
    }
    std::unique_ptr<db::Database> database_;
};

TEST_F(QueryOverAdapter, RunsOracleTextWithBindsAndTypedDates)
{
    db::Query q(database_.get());
    q.setLines({QStringLiteral("SELECT V.ID, V.DATA_PRODUCAO, O.DESCRICAO ORDEM_VENDA"),
                QStringLiteral("  FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O"),
                QStringLiteral(" WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA (+)"),
                QStringLiteral("   AND V.DATA_PRODUCAO BETWEEN :P_DATA_INICIAL AND :P_DATA_FINAL"),
                QStringLiteral("   AND V.CODIGO = DECODE(:P_CODIGO_PRODUTO, 0, V.CODIGO, :P_CODIGO_PRODUTO)"),
                QStringLiteral(" ORDER BY V.ID")});
    q.setDate(QStringLiteral("P_DATA_INICIAL"), QDate(2024, 1, 1));
    q.setDate(QStringLiteral("p_data_final"), QDate(2024, 2, 1));
    q.setFloat(QStringLiteral("P_CODIGO_PRODUTO"), 0);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.columnName(2), QStringLiteral("ORDEM_VENDA"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).type(), db::FieldType::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime(), QDateTime(QDate(2024, 1, 10), QTime(8, 30)));
    q.next();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ORDEM_VENDA")).isNull());

    // Re-opened with another value, as a report does for every row.
    q.close();
    q.setFloat(QStringLiteral("P_CODIGO_PRODUTO"), 12);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
}

TEST_F(QueryOverAdapter, BoundEmptyTextIsNull)
{
    db::Query q(database_.get());
    q.setText(QStringLiteral("SELECT NVL(:P_FORNECEDOR, 'X') F FROM DUAL"));
    q.setString(QStringLiteral("P_FORNECEDOR"), QString());
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("F")).asString(), QStringLiteral("X"));
}

TEST_F(QueryOverAdapter, BlockWithBoundParameterRuns)
{
    db::Query q(database_.get());
    q.setText(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;"));
    q.setFloat(QStringLiteral("empresa"), 9);
    q.exec();
    q.setText(QStringLiteral("select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 9);
}

TEST_F(QueryOverAdapter, RoleErrorsNeverCarryThePassword)
{
    for (const QString& text : {QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY Wrong99X"),
                                QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY Wrong99X extra")}) {
        db::Query q(database_.get());
        q.setText(text);
        try {
            q.exec();
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.statement().contains(QStringLiteral("Wrong99X"))) << e.statement().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Wrong99X")));
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Wrong99X")));
            EXPECT_TRUE(e.statement().startsWith(QStringLiteral("SET ROLE VORNA_USER")));
        }
    }
}

TEST_F(QueryOverAdapter, ErrorsCarryTheOracleText)
{
    db::Query q(database_.get());
    q.setText(QStringLiteral("SELECT TO_NUMBER(V.TIPO) FROM VORNA.ETIQUETA V"));
    try {
        q.open();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01722")));
        EXPECT_TRUE(e.statement().startsWith(QStringLiteral("SELECT TO_NUMBER(V.TIPO)")));
    }
}

} // namespace

namespace {

// A date less a bound date is a number of days; less a bound number, a date.
// The bind's type is known only when the statement runs, so the field's type
// comes from the value it holds.
TEST_F(QueryOverAdapter, DateLessABindIsTypedByTheBind)
{
    db::Query q(database_.get());
    q.setText(QStringLiteral("SELECT V.DATA_PRODUCAO, TRUNC(V.DATA_PRODUCAO) - TRUNC(:P_BASE) DIAS,"
                             " V.DATA_PRODUCAO - :P_DIAS ANTES FROM VORNA.ETIQUETA V ORDER BY V.ID"));
    q.setDate(QStringLiteral("P_BASE"), QDate(2024, 1, 1));
    q.setFloat(QStringLiteral("P_DIAS"), 2);
    q.open();
    const QDate made = q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime().date();
    const db::FieldType days = q.fieldByName(QStringLiteral("DIAS")).type();
    EXPECT_TRUE(days == db::FieldType::Float || days == db::FieldType::Integer) << db::fieldTypeName(days).toStdString();
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("DIAS")).asFloat(), QDate(2024, 1, 1).daysTo(made));
    EXPECT_EQ(q.fieldByName(QStringLiteral("ANTES")).asDateTime().date(), made.addDays(-2))
        << "a date less a bound number stays a date in value";
}

} // namespace

namespace {

// A bind of unknown type in the text takes the type of what is bound to it
// into the result: a date bound, a date read back; a number, a number.
TEST_F(QueryOverAdapter, BoundDatesComeBackAsDates)
{
    db::Query q(database_.get());
    q.setText(QStringLiteral("SELECT :D D, TRUNC(:D) T, :D + 1 NEXT_DAY, 1 + :D ALSO_NEXT, :N + 1 N, NVL(:D, NULL) NVL_D, "
                             "NVL(:D, SYSDATE) NVL_SYSDATE, CASE WHEN :N > 0 THEN :D END CASE_D, DECODE(:N, 2, :D) DECODE_D, "
                             "COALESCE(NULL, :D) COALESCE_D FROM DUAL"));
    q.setDateTime(QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(15, 30)));
    q.setFloat(QStringLiteral("N"), 2);
    q.open();
    for (const char* name : {"D", "T", "NEXT_DAY", "ALSO_NEXT", "NVL_D", "NVL_SYSDATE", "CASE_D", "DECODE_D", "COALESCE_D"}) {
        const db::FieldType t = q.fieldByName(QString::fromLatin1(name)).type();
        EXPECT_TRUE(t == db::FieldType::Date || t == db::FieldType::DateTime) << name << " " << db::fieldTypeName(t).toStdString();
    }
    EXPECT_EQ(q.fieldByName(QStringLiteral("T")).asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NEXT_DAY")).asDateTime(), QDateTime(QDate(2024, 3, 6), QTime(15, 30)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CASE_D")).asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(15, 30)));
    const db::FieldType n = q.fieldByName(QStringLiteral("N")).type();
    EXPECT_TRUE(n == db::FieldType::Float || n == db::FieldType::Integer) << db::fieldTypeName(n).toStdString();
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("N")).asFloat(), 3);
}

} // namespace
