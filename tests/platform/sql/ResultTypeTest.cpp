// Result column names and types as Oracle gives them, which fields and
// layouts rely on (a DATE stays a date through derived tables, unions,
// GROUP BY, DECODE and NVL).
#include "tests/platform/sql/SqlFixture.h"

using namespace sqltest;
using db::FieldType;

namespace {

struct TypeCase {
    const char* name;
    const char* oracle;
    std::vector<const char*> names;
    std::vector<FieldType> types;
};

const TypeCase kTypeCases[] = {
    {"UnquotedNamesAreUpperCase", "select id, codigo c, peso \"Peso\" from vorna.etiqueta",
     {"ID", "C", "Peso"}, {FieldType::Float, FieldType::Text, FieldType::Float}},
    {"StarOverTableAndDual", "select v.*, d.* from vorna.etiqueta v, dual d",
     {"ID", "TIPO", "ID_ORDEM", "ID_CAMARA", "CODIGO", "PESO", "DATA_PRODUCAO", "DUMMY"},
     {FieldType::Float, FieldType::Text, FieldType::Float, FieldType::Float, FieldType::Text, FieldType::Float, FieldType::DateTime, FieldType::Text}},
    {"ExpressionNamedAfterItsText", "select count(*), nvl(peso, 0) from vorna.etiqueta group by peso",
     {"COUNT(*)", "NVL(PESO,0)"}, {FieldType::Float, FieldType::Float}},
    {"DateThroughDerivedTable", "SELECT T.* FROM (SELECT V.DATA_PRODUCAO FROM VORNA.ETIQUETA V) T",
     {"DATA_PRODUCAO"}, {FieldType::DateTime}},
    {"UnionTakesFirstBranch", "SELECT V.DATA_PRODUCAO D FROM VORNA.ETIQUETA V UNION ALL SELECT NULL X FROM DUAL",
     {"D"}, {FieldType::DateTime}},
    {"DateThroughGroupBy", "SELECT TM.DATA_PRODUCAO, COUNT(*) N FROM (SELECT V.DATA_PRODUCAO FROM VORNA.ETIQUETA V) TM GROUP BY TM.DATA_PRODUCAO",
     {"DATA_PRODUCAO", "N"}, {FieldType::DateTime, FieldType::Float}},
    {"DateThroughDecodeAndNvl", "SELECT NVL(V.DATA_PRODUCAO, SYSDATE) A, DECODE(V.ID, 1, V.DATA_PRODUCAO) B, TRUNC(V.DATA_PRODUCAO) + 1 C FROM VORNA.ETIQUETA V",
     {"A", "B", "C"}, {FieldType::DateTime, FieldType::DateTime, FieldType::DateTime}},
    {"DateMinusDateIsNumber", "SELECT SYSDATE - V.DATA_PRODUCAO DIAS, TO_CHAR(SYSDATE) T FROM VORNA.ETIQUETA V",
     {"DIAS", "T"}, {FieldType::Float, FieldType::Text}},
    {"ViewColumnTypedByAllTabColumns", "SELECT E.DP, \"Data\".DP \"Data\" FROM VORNA.V_ETIQUETA E, VORNA.V_ETIQUETA \"Data\"",
     {"DP", "Data"}, {FieldType::DateTime, FieldType::DateTime}},
    {"KeywordCallsCarryTheirTypes",
     "SELECT CAST(V.CODIGO AS NUMBER(5)) N, CAST(V.ID AS INTEGER) I, CAST(V.ID AS CHAR(3)) C, CAST(NULL AS DATE) D, "
     "EXTRACT(YEAR FROM V.DATA_PRODUCAO) Y, LISTAGG(V.ID) WITHIN GROUP (ORDER BY V.ID) L FROM VORNA.ETIQUETA V GROUP BY V.CODIGO, V.ID, V.DATA_PRODUCAO",
     {"N", "I", "C", "D", "Y", "L"},
     {FieldType::Float, FieldType::Integer, FieldType::Text, FieldType::DateTime, FieldType::Float, FieldType::Text}},
    {"WithColumnsNamedByTheListOrTheirQuery",
     "WITH A (X) AS (SELECT V.DATA_PRODUCAO FROM VORNA.ETIQUETA V), B AS (SELECT A.X, V.PESO * 2 FROM A, VORNA.ETIQUETA V) SELECT * FROM B",
     {"X", "V.PESO*2"}, {FieldType::DateTime, FieldType::Float}},
    {"ServerClockUnderQuotedAlias", "SELECT SYSDATE \"Data\", USER \"USER\" FROM DUAL", {"Data", "USER"}, {FieldType::DateTime, FieldType::Text}},
};

class ResultTypes : public SqlFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ResultTypes, FollowOracle)
{
    const TypeCase& c = GetParam();
    const auto t = translator_->translate(QString::fromUtf8(c.oracle), db_);
    QStringList expected;
    for (const char* n : c.names)
        expected << QString::fromUtf8(n);
    EXPECT_EQ(t->columnNames, expected);
    EXPECT_EQ(t->columnTypes, c.types);
    EXPECT_NO_THROW(run(QString::fromUtf8(c.oracle)));
}

INSTANTIATE_TEST_SUITE_P(Statements, ResultTypes, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
