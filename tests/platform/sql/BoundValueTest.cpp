// Parameters mean what Oracle makes of the value bound, whatever its kind:
// the same statement and values give the same rows on both databases
// (on the server a parameter has the bound value's type: int8, numeric,
// timestamp, or none for text and NULL).
#include "tests/platform/sql/PgSqlFixture.h"

#include "platform/db/DbError.h"

using namespace sqltest;

namespace {

using Params = std::map<QString, db::Value>;

struct BoundCase {
    std::string name;
    const char* oracle;
    Params params;
    const char* rows; // or the start of the error
};

db::Value num(double v) { return db::Value::fromFloat(v); }
db::Value whole(qint64 v) { return db::Value::fromInteger(v); }
db::Value text(const char* v) { return db::Value::fromText(QString::fromUtf8(v)); }
db::Value moment(int y, int m, int d, int hh = 0, int mi = 0) { return db::Value::fromDateTime(day(y, m, d, hh, mi)); }

std::vector<BoundCase> boundCases()
{
    const char* concat = "SELECT :N || 'x' FROM DUAL";
    const char* codigo = "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.CODIGO = :T ORDER BY 1";
    const char* before = "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.DATA_PRODUCAO < :D ORDER BY 1";
    const char* plusOne = "SELECT :N + 1 FROM DUAL";
    const char* validity = "SELECT NVL(DECODE(:F, 1, TRUNC(V.DATA_PRODUCAO) - TRUNC(:D), TRUNC(V.DATA_PRODUCAO) - TRUNC(SYSDATE)) + 1, -1) "
                           "FROM VORNA.ETIQUETA V WHERE V.ID = 1";
    const char* daysBack = "SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE V.DATA_PRODUCAO BETWEEN TRUNC(SYSDATE) - :N AND TRUNC(SYSDATE)";
    return {
        {"DateParamPlusDays", "SELECT TO_CHAR(:D + 1, 'DD/MM/YYYY HH24:MI'), TO_CHAR(:D - 0.5, 'DD/MM/YYYY HH24:MI') FROM DUAL",
         {{"D", moment(2024, 2, 28, 10, 30)}}, "29/02/2024 10:30|27/02/2024 22:30"},
        {"FractionInConcat", concat, {{"N", num(0.5)}}, ".5x"},
        {"IntegerInConcat", concat, {{"N", whole(12)}}, "12x"},
        {"TextInConcat", concat, {{"N", text("a")}}, "ax"},
        {"NullInConcat", concat, {{"N", db::Value()}}, "x"},
        {"TextParamMeetsTextColumn", codigo, {{"T", text("12")}}, "2"},
        {"NumberParamMeetsTextColumnAsText", codigo, {{"T", num(7)}}, "1 / 3"},
        {"DateParamMeetsDateColumn", before, {{"D", moment(2024, 2, 1)}}, "1 / 2"},
        {"TextParamMeetsDateColumnAsDate", before, {{"D", text("01/02/2024")}}, "1 / 2"},
        {"TextParamMeetsNumberColumnAsNumber", "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.PESO > :N", {{"N", text("3")}}, "3"},
        {"TextParamThatIsNoNumber", "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.PESO > :N", {{"N", text("3x")}}, "ORA-01722"},
        {"NullParam", "SELECT NVL(:X, 'none'), (SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE V.ID = :X) FROM DUAL",
         {{"X", db::Value()}}, "none|0"},
        {"IntegerParamsAsPositions", "SELECT SUBSTR('abcdef', :I, :I), V.ID FROM VORNA.ETIQUETA V WHERE V.ID = :I",
         {{"I", whole(2)}}, "bc|2"},
        {"NumberParamPlusOne", plusOne, {{"N", num(1.5)}}, "2.5"},
        {"TextParamPlusOne", plusOne, {{"N", text("1.5")}}, "2.5"},
        // As the stock statements write them: a date parameter may come as
        // NULL, a number of days too.
        {"DaysToADateParamOrToTheClock", validity, {{"F", whole(1)}, {"D", moment(2024, 1, 1)}}, "10"},
        {"DaysToTheClockBesideANullDateParam", validity, {{"F", whole(0)}, {"D", db::Value()}}, "-50"},
        {"DaysBackFromTheClock", daysBack, {{"N", num(40)}}, "2"},
        {"NullDaysBackFromTheClock", daysBack, {{"N", db::Value()}}, "0"},
        {"IntegerParamsDivided", "SELECT :I / :J FROM DUAL", {{"I", whole(7)}, {"J", whole(2)}}, "3.5"},
    };
}

struct BackendBound {
    Backend backend;
    BoundCase c;
};

std::vector<BackendBound> onBackend(Backend backend)
{
    std::vector<BackendBound> out;
    for (BoundCase& c : boundCases())
        out.push_back({backend, std::move(c)});
    return out;
}

class BoundValues : public BothBackends, public ::testing::WithParamInterface<BackendBound> {
protected:
    void SetUp() override
    {
        BothBackends::SetUp();
        useBackend(GetParam().backend);
    }
};

TEST_P(BoundValues, MeanWhatOracleMakesOfThem)
{
    const BoundCase& c = GetParam().c;
    const QString oracle = QString::fromUtf8(c.oracle);
    if (QByteArray(c.rows).startsWith("ORA-")) {
        const QString error = errorHere(oracle, c.params);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.rows))) << error.toStdString() << "\n" << shown(oracle);
        return;
    }
    Rows rows;
    try {
        rows = runHere(oracle, c.params);
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << shown(oracle);
    }
    EXPECT_EQ(rowsText(rows).toStdString(), c.rows) << shown(oracle);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, BoundValues, ::testing::ValuesIn(onBackend(Backend::Sqlite)),
                         [](const auto& info) { return info.param.c.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, BoundValues, ::testing::ValuesIn(onBackend(Backend::Postgres)),
                         [](const auto& info) { return info.param.c.name; });

} // namespace
