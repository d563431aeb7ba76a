// Oracle statements run on the fixture through the adapter, each with the
// rows Oracle gives for it, on the embedded database and on a PostgreSQL
// server alike. Rows print as "a|b / c|d"; NULL as <null>; an answer that
// starts with "ORA-" is the error Oracle raises.
#include "tests/platform/sql/PgSqlFixture.h"
#include "tests/platform/sql/SqlFixture.h"

#include "platform/sql/OracleSession.h"

#include "platform/db/DbError.h"

using namespace sqltest;

namespace {

struct Case {
    const char* name;
    const char* oracle;
    const char* rows;
};

// Tables of the fixture: VORNA.ETIQUETA (V), VORNA_VEN.ORDEM_VENDA (O),
// VORNA_MAT.CAMARA (CA), VORNA_PEC.DESTINO (D), VORNA.CLAUSULA_IN.
const Case kCases[] = {
    // Outer joins.
    {"ChainWrittenParentFirst",
     "SELECT V.ID, O.DESCRICAO, D.NOME FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O, VORNA_PEC.DESTINO D "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA (+) AND O.ID_DESTINO = D.ID_DESTINO (+) ORDER BY V.ID",
     "1|Contrato A|Destino X / 2|<null>|<null> / 3|Contrato B|<null>"},
    {"ChainWrittenChildFirstWithOptionalTablesLeading",
     "SELECT V.ID, O.DESCRICAO, D.NOME FROM VORNA_PEC.DESTINO D, VORNA_VEN.ORDEM_VENDA O, VORNA.ETIQUETA V "
     "WHERE D.ID_DESTINO(+) = O.ID_DESTINO AND O.ID_ORDEM_VENDA(+) = V.ID_ORDEM ORDER BY V.ID",
     "1|Contrato A|Destino X / 2|<null>|<null> / 3|Contrato B|<null>"},
    {"MarkedConstantTermJoinsInsteadOfFiltering",
     "SELECT V.ID, O.DESCRICAO FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) AND O.ID_DESTINO (+) = 1 ORDER BY V.ID",
     "1|Contrato A / 2|<null> / 3|<null>"},
    {"UnmarkedTermFiltersAfterTheJoin",
     "SELECT V.ID, O.DESCRICAO FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) AND nvl(O.ID_DESTINO, 2) = 2 ORDER BY V.ID",
     "2|<null> / 3|Contrato B"},
    {"InnerAndOuterJoinsMixed",
     "SELECT V.ID, O.DESCRICAO, CA.DESCRICAO FROM VORNA.ETIQUETA V, VORNA_MAT.CAMARA CA, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_CAMARA = CA.ID_CAMARA(+) AND V.ID_ORDEM = O.ID_ORDEM_VENDA ORDER BY V.ID",
     "1|Contrato A|Camara Um / 3|Contrato B|<null>"},
    {"RequiredTableReachedOnlyThroughAnOptionalOne",
     "SELECT V.ID, D.NOME FROM VORNA.ETIQUETA V, VORNA_PEC.DESTINO D, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) AND D.ID_DESTINO = O.ID_DESTINO ORDER BY V.ID",
     "1|Destino X"},
    {"UnionBranchesJoinedEachOnItsOwn",
     "SELECT V.ID, O.DESCRICAO X FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) AND V.TIPO = 'E' UNION ALL "
     "SELECT V.ID, CA.DESCRICAO FROM VORNA_MAT.CAMARA CA, VORNA.ETIQUETA V "
     "WHERE CA.ID_CAMARA(+) = V.ID_CAMARA AND V.TIPO = 'G' ORDER BY 1",
     "1|Contrato A / 2|<null> / 3|<null>"},
    {"SingleTableMarkFilters", "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.TIPO(+) = 'G'", "3"},

    // DECODE, NVL, empty text, concatenation.
    {"DecodeNullMatchesNull", "SELECT DECODE(NULL, NULL, 'null', 'other') FROM DUAL", "null"},
    {"DecodeStopsAtFirstMatch", "SELECT DECODE(1, 1, 'first', 1, 'second') FROM DUAL", "first"},
    {"DecodeWithoutDefaultIsNull", "SELECT DECODE(5, 1, 'one') FROM DUAL", "<null>"},
    {"DecodeComparesTextAsNumber",
     "SELECT DECODE(V.CODIGO, 7, 'seven', 'other') FROM VORNA.ETIQUETA V ORDER BY V.ID", "seven / other / seven"},
    {"DecodeEmptyTextMatchesNull",
     "SELECT DECODE(O.DESCRICAO, '', 'Sem', O.DESCRICAO) FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O "
     "WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA(+) ORDER BY V.ID",
     "Contrato A / Sem / Contrato B"},
    {"Nvl", "SELECT NVL(V.PESO, 0) FROM VORNA.ETIQUETA V ORDER BY V.ID", "2.5 / 0 / 4"},
    {"Nvl2TakesTheTypeOfItsFirstResult",
     "SELECT NVL2(V.PESO, 'com', 'sem'), NVL2(V.ID_ORDEM, V.ID_ORDEM, '0') + 1 FROM VORNA.ETIQUETA V ORDER BY V.ID",
     "com|11 / sem|1 / com|21"},
    {"EmptyLiteralIsNull", "SELECT COUNT(*), NVL('', 'was null') FROM DUAL WHERE '' IS NULL", "1|was null"},
    {"EmptyFunctionResultsAreNull",
     "SELECT NVL(SUBSTR('abc', 5), 'n'), NVL(TRIM('   '), 'n'), NVL(REPLACE('aa', 'a'), 'n'), NVL(LPAD('a', 0), 'n') FROM DUAL",
     "n|n|n|n"},
    {"ConcatTreatsNullAsEmpty", "SELECT 'a' || NULL || 'b', NVL(NULL || NULL, 'all null'), 'x' || 1.5 || 2 FROM DUAL",
     "ab|all null|x1.52"},
    {"ConcatKeepsAccentsAndIntegerDigits", "SELECT 'ação' || -12 || '' || 9007199254740993 || 'é' FROM DUAL", "ação-129007199254740993é"},

    // Dates.
    {"TruncOfDateAndNumber",
     "SELECT TO_CHAR(TRUNC(V.DATA_PRODUCAO), 'DD/MM/YYYY HH24:MI'), TRUNC(-2.7), TRUNC(2.789, 2) FROM VORNA.ETIQUETA V WHERE V.ID = 1",
     "10/01/2024 00:00|-2|2.78"},
    {"DateArithmetic",
     "SELECT TO_DATE('05/03/2024','DD/MM/YYYY') - TO_DATE('28/02/2024','DD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('28/02/2024','DD/MM/YYYY') + 2, 'DD/MM/YYYY'), TO_CHAR(TO_DATE('01/03/2024','DD/MM/YYYY') - 1, 'DD/MM/YYYY') FROM DUAL",
     "6|01/03/2024|29/02/2024"},
    {"DateDifferenceKeepsTheTimeOfDay",
     "SELECT TO_DATE('02/03/2024 18:00','DD/MM/YYYY HH24:MI') - TO_DATE('01/03/2024 06:00','DD/MM/YYYY HH24:MI'), "
     "TO_CHAR(TO_DATE('01/03/2024 06:00','DD/MM/YYYY HH24:MI') + 1.5, 'DD/MM HH24:MI'), "
     "TO_CHAR(V.DATA_PRODUCAO - 0.25, 'DD/MM HH24:MI') FROM VORNA.ETIQUETA V WHERE V.ID = 1",
     "1.5|02/03 18:00|10/01 02:30"},
    {"ToCharOfDate",
     "SELECT TO_CHAR(V.DATA_PRODUCAO, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(V.DATA_PRODUCAO, 'YYYYMMDD'), TO_CHAR(V.DATA_PRODUCAO, 'MM/YYYY') "
     "FROM VORNA.ETIQUETA V WHERE V.ID = 1",
     "10/01/2024 08:30:00|20240110|01/2024"},
    {"DatesBecomeTextInTheAdaptersOwnFormat",
     "SELECT 'd=' || TO_DATE('05/03/2024 10:30','DD/MM/YYYY HH24:MI'), TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY')), "
     "CAST(TO_DATE('05/03/2024','DD/MM/YYYY') AS VARCHAR2(10)), LISTAGG(V.DATA_PRODUCAO, ',') WITHIN GROUP (ORDER BY V.ID) "
     "FROM VORNA.ETIQUETA V WHERE V.ID < 3",
     "d=05/03/2024|05/03/2024|05/03/2024|10/01/2024,31/01/2024"},
    {"ToDateWithTime", "SELECT TO_CHAR(TO_DATE('31/12/2023 23:59:58', 'DD/MM/YYYY HH24:MI:SS'), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL",
     "2023-12-31 23:59:58"},
    {"AddMonths",
     "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1), 'DD/MM/YYYY'), "
     "TO_CHAR(ADD_MONTHS(TO_DATE('29/02/2024','DD/MM/YYYY'), 12), 'DD/MM/YYYY'), "
     "TO_CHAR(ADD_MONTHS(TO_DATE('15/03/2024','DD/MM/YYYY'), -1), 'DD/MM/YYYY') FROM DUAL",
     "29/02/2024|28/02/2025|15/02/2024"},
    {"WholeDaysBetweenTruncatedDates",
     "SELECT TRUNC(TO_DATE('02/03/2024 00:10','DD/MM/YYYY HH24:MI')) - TRUNC(TO_DATE('01/03/2024 23:50','DD/MM/YYYY HH24:MI')), "
     "TRUNC(TO_DATE('01/03/2024','DD/MM/YYYY')) - TRUNC(TO_DATE('02/03/2025','DD/MM/YYYY')), TRUNC(TO_DATE(NULL)) - TRUNC(SYSDATE), "
     "(TRUNC(SYSDATE) - TRUNC(TO_DATE('25/02/2024 23:59','DD/MM/YYYY HH24:MI'))) / 4 FROM DUAL",
     "1|-366|<null>|1.25"},
    {"StockAgeInWholeDays",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE (TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO)) BETWEEN 1 AND 40 ORDER BY 1", "2 / 3"},
    // Ages of 51, 30 and 1 days: bounds of part of a day, below zero and unknown.
    {"StockAgeBoundsOfPartOfADay",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN 0.5 AND 30.9 ORDER BY 1", "2 / 3"},
    {"StockAgeBoundsFromAboveAWholeDay",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN 1.5 AND 51 ORDER BY 1", "1 / 2"},
    {"StockAgeBoundsBelowZeroAndUnknown",
     "SELECT (SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN -9 AND 0.99), "
     "(SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN -9.5 AND 1), "
     "(SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN NULL AND 60), "
     "(SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE NOT (TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) BETWEEN 40 AND NULL)), "
     "(SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO) NOT BETWEEN 2 AND 40) FROM DUAL",
     "0|1|0|2|2"},
    {"FloorAndCeil", "SELECT FLOOR(2.5), CEIL(2.5), FLOOR(-2.5), CEIL(-2.5), FLOOR(NULL), CEIL('3') FROM DUAL", "2|3|-3|-2|<null>|3"},

    // Numbers and text.
    {"ToNumber", "SELECT TO_NUMBER('12') + 1, TO_NUMBER(' 1.5 '), TO_NUMBER(NULL) FROM DUAL", "13|1.5|<null>"},
    {"ToNumberOfDigitsAndNothing", "SELECT TO_NUMBER('007'), TO_NUMBER(' 12 '), TO_NUMBER(''), TO_NUMBER('-0') FROM DUAL", "7|12|<null>|0"},
    {"ToNumberOfDigitsWithABlankInside", "SELECT TO_NUMBER('1 2') FROM DUAL", "ORA-01722"},
    {"ToNumberOfBlanksAlone", "SELECT TO_NUMBER('   ') FROM DUAL", "ORA-01722"},
    {"ToCharNumberFormats",
     "SELECT TO_CHAR(1,'09'), TO_CHAR(12,'09'), TO_CHAR(-1,'09'), TO_CHAR(1234.5,'9,999.99'), TO_CHAR(123,'09'), TO_CHAR(1.5), TO_CHAR(0.5) FROM DUAL",
     " 01| 12|-01| 1,234.50|###|1.5|.5"},
    {"CompanyHeader", "SELECT '(' || TO_CHAR(3,'09') || ') - ' || 'EMPRESA' FROM DUAL", "( 03) - EMPRESA"},
    {"PadWithNumber", "SELECT LPAD('7',10,0), RPAD('ab',4,'-'), LPAD('abcdef',3), LPAD(V.CODIGO, 4, 0) FROM VORNA.ETIQUETA V WHERE V.ID = 2",
     "0000000007|ab--|abc|0012"},
    {"Substr", "SELECT SUBSTR('abcdef', 0, 2), SUBSTR('abcdef', -3), SUBSTR('abcdef', 2, 3), SUBSTR('abcdef', -3, 2) FROM DUAL",
     "ab|def|bcd|de"},
    {"Instr", "SELECT INSTR('abcabc','b'), INSTR('abcabc','b',1,2), INSTR('abcabc','x'), INSTR('abcabc','b',-1) FROM DUAL",
     "2|5|0|5"},
    {"Trims", "SELECT '[' || TRIM('  a  ') || ']', LTRIM('xxa','x'), '[' || RTRIM('a  ') || ']' FROM DUAL", "[a]|a|[a]"},
    {"CaseOfAccentedLetters", "SELECT UPPER('ação'), LOWER('ÉRICO') FROM DUAL", "AÇÃO|érico"},
    {"LengthReplaceRoundAbsMod",
     "SELECT LENGTH('ação'), REPLACE('a-b-c','-','+'), ROUND(2.5), ROUND(-2.5), ROUND(1.2345, 2), ABS(-3), MOD(7,3), MOD(-7,3) FROM DUAL",
     "4|a+b+c|3|-3|1.23|3|1|-1"},
    {"GreatestLeast", "SELECT GREATEST(1,5,3), LEAST('b','a') FROM DUAL", "5|a"},
    {"DivisionIsNeverIntegerDivision", "SELECT 7/2 FROM DUAL", "3.5"},
    {"Aggregates",
     "SELECT COUNT(*), COUNT(V.PESO), SUM(V.PESO), AVG(V.PESO), MIN(V.CODIGO), MAX(V.ID) FROM VORNA.ETIQUETA V",
     "3|2|6.5|3.25|12|3"},

    // Comparisons and names.
    {"TextComparedWithNumberAsNumber", "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.CODIGO < 10 ORDER BY 1", "1 / 3"},
    {"TextEqualsNumberWithDecimals", "SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE V.CODIGO = 7.0", "2"},
    {"NumberInTextList",
     "SELECT COUNT(*) FROM DUAL WHERE 7.0 IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 3)", "1"},
    {"TextInNumberList",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.CODIGO IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 2) ORDER BY 1",
     "1 / 3"},
    {"LikeIsCaseSensitive",
     "SELECT (SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'), (SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'A_c') FROM DUAL",
     "0|1"},
    {"NotLikeAndEscape", "SELECT COUNT(*) FROM DUAL WHERE 'a%b' LIKE 'a\\%b' ESCAPE '\\' AND 'ab' NOT LIKE 'A%'", "1"},
    {"User", "SELECT USER, TRIM(USER) USUARIO FROM DUAL", "EST03_USER|EST03_USER"},
    {"Dual", "SELECT DUMMY, 1 FROM DUAL", "X|1"},
    {"SchemaRoutines", "SELECT VORNA.PKG_VORNA.GET_EMPRESA EMPRESA, VORNA.SO_NUMERO('a1b2') FROM DUAL", "3|12"},
    {"UnqualifiedNameFindsSchemaObject", "SELECT COUNT(*) FROM ORDEM_VENDA", "3"},
    {"NullsSortLast", "SELECT V.PESO FROM VORNA.ETIQUETA V ORDER BY V.PESO", "2.5 / 4 / <null>"},
    {"NullsFirstWhenDescending", "SELECT V.PESO FROM VORNA.ETIQUETA V ORDER BY V.PESO DESC", "<null> / 4 / 2.5"},

    // Query shapes.
    {"DerivedTableWithGroupBy",
     "SELECT TM.TIPO, COUNT(NVL(TM.PESO,0)) CAIXAS, SUM(NVL(TM.PESO,0)) / COUNT(NVL(TM.PESO,0)) MEDIA FROM "
     "(SELECT V.TIPO, V.PESO FROM VORNA.ETIQUETA V) TM GROUP BY TM.TIPO ORDER BY TM.TIPO",
     "E|2|1.25 / G|1|4"},
    {"MeasuresByChamber",
     "SELECT COUNT(DECODE(ID_CAMARA,NULL,NVL(PESO,0))), SUM(DECODE(ID_CAMARA,NULL,NULL,NVL(PESO,0))) FROM "
     "(SELECT V.ID_CAMARA, V.PESO FROM VORNA.ETIQUETA V)",
     "1|6.5"},
    {"ScalarSubqueryWithUnion",
     "SELECT (SELECT '(' || TO_CHAR(CODIGO,'09') || ') - ' || DESCRICAO FROM VORNA_FIS.INCONSISTENCIA WHERE CODIGO = :C "
     "UNION SELECT '(0) - Todas ' FROM DUAL WHERE :C = 0) P_EMPRESA FROM DUAL",
     "( 01) - x"},
    {"ExistsAndNotExists",
     "SELECT O.ID_ORDEM_VENDA FROM VORNA_VEN.ORDEM_VENDA O WHERE EXISTS (SELECT 1 FROM VORNA.ETIQUETA V WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA) "
     "AND NOT EXISTS (SELECT 1 FROM VORNA.ETIQUETA V WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA AND V.TIPO = 'G') ",
     "10"},
    {"BetweenCaseAndIsNotNull",
     "SELECT V.ID, CASE WHEN V.PESO BETWEEN 2 AND 3 THEN 'mid' WHEN V.PESO IS NOT NULL THEN 'other' ELSE 'none' END "
     "FROM VORNA.ETIQUETA V ORDER BY V.ID",
     "1|mid / 2|none / 3|other"},
    {"AnalyticSumAndCount",
     "SELECT V.ID, SUM(NVL(V.PESO,0)) OVER (PARTITION BY V.TIPO ORDER BY V.ID), COUNT(*) OVER (PARTITION BY V.TIPO) "
     "FROM VORNA.ETIQUETA V ORDER BY V.ID",
     "1|2.5|2 / 2|2.5|2 / 3|4|1"},
    {"AliasesWithAndWithoutAsAndQuoted",
     "SELECT X.N AS \"Numero\", X.N N2 FROM (SELECT V.ID AS N FROM VORNA.ETIQUETA V WHERE V.ID = 1) X ORDER BY N2", "1|1"},
    {"SwitchedOffBlocksAreComments",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.TIPO = 'E' /*P_DATA(R) AND V.DATA_PRODUCAO = ::P_DATA P_DATA(R)*/ "
     "/*P_LINHA(I)*/ AND V.ID = 1 /*P_LINHA(F)*/ -- trailing comment",
     "1"},
    {"LookupWrapperWithRowidAndQuotedColumn",
     "SELECT * FROM (\r\nSELECT ROWID, DESCRICAO FROM VORNA_MAT.CAMARA\r\n)\r\n/* Clausula WHERE */\r\n"
     "WHERE Upper(\"DESCRICAO\") LIKE '%UM%'\r\n/* Clausula ORDER BY */\r\nORDER BY \"DESCRICAO\"",
     "1|Camara Um"},
    {"StockSummaryShape",
     "SELECT TM.ID_ORDEM_VENDA, SUBSTR(ORDEM_VENDA,1,34) ORDEM_VENDA, TO_NUMBER(CODIGO_PRODUTO) CODIGO_PRODUTO,\r\n"
     "       COUNT(NVL(PESO,0)) CAIXAS, SUM(NVL(PESO,0)) PESO,\r\n"
     "       (SELECT '(' || TO_CHAR(CODIGO,'09') || ') - ' || DESCRICAO FROM VORNA_FIS.INCONSISTENCIA WHERE CODIGO = :C\r\n"
     "        UNION SELECT '(0) - Todas ' FROM DUAL WHERE :C = 0) P_EMPRESA, :C P_ECHO, USER USUARIO\r\n"
     "  FROM (SELECT /*PRG#8303*/ V.ID, V.ID_ORDEM ID_ORDEM_VENDA, TO_NUMBER(V.CODIGO) CODIGO_PRODUTO, V.PESO,\r\n"
     "               DECODE(O.ID_ORDEM_VENDA, 0, ' SEM CONTRATO', O.DESCRICAO) ORDEM_VENDA\r\n"
     "          FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O\r\n"
     "         WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA (+) AND V.TIPO = 'E'\r\n"
     "           /*P_CONTRATO(R) AND V.ID_ORDEM = :P_CONTRATO P_CONTRATO(R)*/\r\n"
     "        UNION ALL\r\n"
     "        SELECT V.ID, V.ID_ORDEM, TO_NUMBER(V.CODIGO), V.PESO, DECODE(O.ID_ORDEM_VENDA, 0, ' SEM CONTRATO', O.DESCRICAO)\r\n"
     "          FROM VORNA_VEN.ORDEM_VENDA O, VORNA.ETIQUETA V\r\n"
     "         WHERE O.ID_ORDEM_VENDA (+) = V.ID_ORDEM AND V.TIPO = 'G' AND :C = 1) TM\r\n"
     " GROUP BY TM.ID_ORDEM_VENDA, TM.ORDEM_VENDA, TO_NUMBER(TM.CODIGO_PRODUTO)\r\n"
     " ORDER BY TM.ID_ORDEM_VENDA, TM.ORDEM_VENDA, TO_NUMBER(TM.CODIGO_PRODUTO)",
     "10|Contrato A|7|1|2.5|( 01) - x|1|EST03_USER / 20|Contrato B|7|1|4|( 01) - x|1|EST03_USER / "
     "<null>|<null>|12|1|0|( 01) - x|1|EST03_USER"},
    // Answers Oracle refuses, or gives differently from SQLite.
    {"ScalarSubqueryOfTwoRowsIsAnError", "SELECT (SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.TIPO = 'E') FROM DUAL", "ORA-01427"},
    {"ScalarSubqueriesOfOneOrNoRow",
     "SELECT (SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.TIPO = 'G'), NVL((SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.ID = 9), 0), "
     "(SELECT COUNT(*) FROM VORNA.ETIQUETA V), (SELECT 'a' FROM DUAL UNION SELECT 'a' FROM DUAL) FROM DUAL",
     "3|0|3|a"},
    {"CorrelatedScalarSubquery",
     "SELECT V.ID, (SELECT O.DESCRICAO FROM VORNA_VEN.ORDEM_VENDA O WHERE O.ID_ORDEM_VENDA = V.ID_ORDEM) FROM VORNA.ETIQUETA V ORDER BY V.ID",
     "1|Contrato A / 2|<null> / 3|Contrato B"},
    {"CorrelatedScalarSubqueryOfTwoRows",
     "SELECT V.ID, (SELECT E.ID FROM VORNA.ETIQUETA E WHERE E.TIPO = V.TIPO) FROM VORNA.ETIQUETA V ORDER BY V.ID", "ORA-01427"},
    {"DatePlusDateIsAnError", "SELECT SYSDATE + V.DATA_PRODUCAO FROM VORNA.ETIQUETA V", "ORA-00975"},
    {"UnionOfNumberAndText", "SELECT 1 FROM DUAL UNION SELECT 'a' FROM DUAL", "ORA-01790"},
    {"UnionOfDateAndNumber", "SELECT V.DATA_PRODUCAO FROM VORNA.ETIQUETA V UNION ALL SELECT V.PESO FROM VORNA.ETIQUETA V", "ORA-01790"},
    {"UnionWithNullBranchPasses", "SELECT 1 FROM DUAL UNION ALL SELECT NULL FROM DUAL", "1 / <null>"},
    {"CaseOfNumberAndText", "SELECT CASE WHEN V.ID = 1 THEN V.PESO ELSE 'none' END FROM VORNA.ETIQUETA V", "ORA-00932"},
    {"CaseOfDateAndText", "SELECT CASE V.ID WHEN 1 THEN 'x' WHEN 2 THEN V.DATA_PRODUCAO END FROM VORNA.ETIQUETA V", "ORA-00932"},
    {"NumberMeetsTextHoldingANumber",
     "SELECT COUNT(*) FROM DUAL WHERE 10 = '010' AND '9' < 10 AND 10 BETWEEN '9' AND '10' AND 10 IN ('010', 'x1')", "1"},
    {"GreatestAndLeastInTheFirstArgumentsType", "SELECT GREATEST(10, '9'), LEAST(10, '9', 11), GREATEST('10', 9) FROM DUAL", "10|9|9"},

    // Common Oracle beyond the module's statements.
    {"ConcatInitcapTranslateAscii",
     "SELECT CONCAT('a', NULL), CONCAT(1, 'b'), INITCAP('joão da SILVA-neto'), TRANSLATE('a-b.c', '-.', '_'), ASCII('A'), ASCII('ç'), "
     "NVL(TRANSLATE('abc', 'abc', ''), 'null') FROM DUAL",
     "a|1b|João Da Silva-Neto|a_bc|65|50087|null"},
    {"MonthsBetween",
     "SELECT MONTHS_BETWEEN(TO_DATE('31/03/2024','DD/MM/YYYY'), TO_DATE('29/02/2024','DD/MM/YYYY')), "
     "MONTHS_BETWEEN(TO_DATE('15/03/2024','DD/MM/YYYY'), TO_DATE('15/01/2024','DD/MM/YYYY')), "
     "ROUND(MONTHS_BETWEEN(TO_DATE('20/03/2024','DD/MM/YYYY'), TO_DATE('05/02/2024','DD/MM/YYYY')), 6) FROM DUAL",
     "1|2|1.483871"},
    {"FetchFirstAfterOrderBy",
     "SELECT V.ID FROM VORNA.ETIQUETA V ORDER BY V.ID DESC FETCH FIRST 2 ROWS ONLY", "3 / 2"},
    {"FetchFirstRowOfAScalarSubquery",
     "SELECT (SELECT V.ID FROM VORNA.ETIQUETA V ORDER BY V.ID FETCH NEXT 1 ROW ONLY) FROM DUAL", "1"},
    {"AlternativeQuoting", "SELECT q'[it's]', Q'{a]b}', q'!x!' FROM DUAL", "it's|a]b|x"},

    {"TrimOfOneCharacterFromEitherSide",
     "SELECT TRIM(LEADING '0' FROM '00120'), TRIM(TRAILING '0' FROM '00120'), TRIM(BOTH '0' FROM '00120'), TRIM('x' FROM 'xxaxx'), "
     "'[' || TRIM(LEADING FROM '  a  ') || ']', TRIM(0 FROM 1200), TRIM(TRAILING ' ' FROM V.CODIGO || '  ') FROM VORNA.ETIQUETA V WHERE V.ID = 2",
     "120|0012|12|a|[a  ]|12|12"},
    {"TrimFromNullOrToNothingIsNull",
     "SELECT NVL(TRIM(LEADING NULL FROM 'a'), 'n'), NVL(TRIM('a' FROM NULL), 'n'), NVL(TRIM('a' FROM 'aaa'), 'n') FROM DUAL", "n|n|n"},
    {"TrimSetOfTwoCharacters", "SELECT TRIM('ab' FROM 'abc') FROM DUAL", "ORA-30001"},
    {"CastToNumbers",
     "SELECT CAST('12' AS NUMBER) + 1, CAST(2.5 AS INTEGER), CAST(-2.5 AS INT), CAST(1.235 AS NUMBER(5,2)), CAST(1250 AS NUMBER(4,-2)), "
     "CAST(99.994 AS NUMBER(4,2)), CAST(NULL AS NUMBER), CAST(V.CODIGO AS NUMBER(3)) FROM VORNA.ETIQUETA V WHERE V.ID = 2",
     "13|3|-3|1.24|1300|99.99|<null>|12"},
    {"CastToANumberTooLargeForItsPrecision", "SELECT CAST(99.996 AS NUMBER(4,2)) FROM DUAL", "ORA-01438"},
    {"CastOfTextThatIsNoNumber", "SELECT CAST('1x' AS NUMBER) FROM DUAL", "ORA-01722"},
    {"CastToText",
     "SELECT CAST(12 AS VARCHAR2(2)), '[' || CAST('ab' AS CHAR(4)) || ']', CAST(V.CODIGO AS VARCHAR2(2 CHAR)), CAST('ação' AS VARCHAR2(4 CHAR)) "
     "FROM VORNA.ETIQUETA V WHERE V.ID = 2",
     "12|[ab  ]|12|ação"},
    {"CastToTextTooShort", "SELECT CAST(V.CODIGO AS VARCHAR2(1)) FROM VORNA.ETIQUETA V WHERE V.ID = 2", "ORA-25137"},
    {"CastOfADateToANumber", "SELECT CAST(SYSDATE AS NUMBER) FROM DUAL", "ORA-00932"},
    {"CastOfANumberToADate", "SELECT CAST(V.PESO AS DATE) FROM VORNA.ETIQUETA V", "ORA-00932"},
    {"ExtractFromADate",
     "SELECT EXTRACT(YEAR FROM V.DATA_PRODUCAO), EXTRACT(MONTH FROM V.DATA_PRODUCAO), EXTRACT(DAY FROM V.DATA_PRODUCAO), "
     "EXTRACT(DAY FROM CAST(NULL AS DATE)) FROM VORNA.ETIQUETA V WHERE V.ID = 3",
     "2024|2|29|<null>"},
    {"ExtractOfAnHourFromADate", "SELECT EXTRACT(HOUR FROM V.DATA_PRODUCAO) FROM VORNA.ETIQUETA V", "ORA-30076"},
    {"ExtractFromANumber", "SELECT EXTRACT(YEAR FROM V.PESO) FROM VORNA.ETIQUETA V", "ORA-30076"},
    {"WithEntriesSeenByLaterOnesAndByTheQuery",
     "WITH E AS (SELECT V.ID, V.PESO FROM VORNA.ETIQUETA V WHERE V.TIPO = 'E'), P (N, KG) AS (SELECT ID, NVL(PESO, 0) FROM E) "
     "SELECT P.N, P.KG, (SELECT COUNT(*) FROM E) FROM P ORDER BY P.N DESC",
     "2|0|2 / 1|2.5|2"},
    {"WithBesideTheClockAndInsideASubquery",
     "WITH X AS (SELECT SYSDATE D FROM DUAL) SELECT COUNT(*), (WITH Y AS (SELECT 5 A FROM DUAL) SELECT A FROM Y) FROM X WHERE D <= SYSDATE",
     "1|5"},
    {"WithColumnListOfTheWrongLength", "WITH X (A, B) AS (SELECT 1 FROM DUAL) SELECT * FROM X", "ORA-32038"},
    {"RownumLimitsTheRowsBeforeTheyAreSorted",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE ROWNUM <= 2 ORDER BY V.ID DESC", "2 / 1"},
    {"RownumWithOtherConditionsAndEachForm",
     "SELECT (SELECT COUNT(*) FROM (SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.ID > 1 AND ROWNUM < 2)), "
     "(SELECT V.ID FROM VORNA.ETIQUETA V WHERE ROWNUM = 1 AND V.TIPO = 'G'), "
     "(SELECT COUNT(*) FROM (SELECT V.ID FROM VORNA.ETIQUETA V WHERE 3 >= ROWNUM)), "
     "(SELECT COUNT(*) FROM (SELECT V.ID FROM VORNA.ETIQUETA V WHERE ROWNUM <= 0)) FROM DUAL",
     "1|3|3|0"},
    {"RownumBeforeDistinctAndInUnionBranches",
     "SELECT DISTINCT V.TIPO FROM VORNA.ETIQUETA V WHERE ROWNUM < 3 UNION ALL "
     "SELECT O.DESCRICAO FROM VORNA_VEN.ORDEM_VENDA O WHERE ROWNUM <= 1 ORDER BY 1",
     "Contrato A / E"},
    {"RownumBeforeAnOrderByAliasPositionOrExpression",
     "SELECT V.ID N, V.PESO FROM VORNA.ETIQUETA V WHERE ROWNUM <= 2 ORDER BY N DESC, 2, NVL(V.PESO, 0)", "2|<null> / 1|2.5"},
    {"RownumBeforeDistinctAndOrderBy", "SELECT DISTINCT V.TIPO FROM VORNA.ETIQUETA V WHERE ROWNUM <= 2 ORDER BY V.TIPO DESC", "E"},
    {"RownumOverASortedDerivedTableTakesTheFirstRows",
     "SELECT X.ID FROM (SELECT V.ID FROM VORNA.ETIQUETA V ORDER BY V.ID DESC) X WHERE ROWNUM <= 2", "3 / 2"},
    {"RownumLimitsTheRowsBeforeTheyAreGrouped",
     "SELECT V.TIPO, COUNT(*), SUM(V.PESO) FROM VORNA.ETIQUETA V WHERE V.ID > 0 AND ROWNUM <= 2 GROUP BY V.TIPO ORDER BY 1",
     "E|2|2.5"},
    {"RownumLimitOfAnAggregateInACorrelatedSubquery",
     "SELECT O.ID_ORDEM_VENDA, (SELECT COUNT(*) FROM (SELECT E.ID FROM VORNA.ETIQUETA E) X WHERE X.ID >= O.ID_ORDEM_VENDA / 10 "
     "AND ROWNUM <= 1) FROM VORNA_VEN.ORDEM_VENDA O ORDER BY 1",
     "0|1 / 10|1 / 20|1"},
    {"ListaggInTheOrderAsked",
     "SELECT LISTAGG(V.ID, ', ') WITHIN GROUP (ORDER BY V.ID DESC), LISTAGG(V.PESO, '-') WITHIN GROUP (ORDER BY V.ID), "
     "LISTAGG(V.CODIGO) WITHIN GROUP (ORDER BY V.PESO NULLS FIRST, V.ID) FROM VORNA.ETIQUETA V",
     "3, 2, 1|2.5-4|1277"},
    {"ListaggByGroupAndOverNoRows",
     "SELECT V.TIPO, LISTAGG(V.ID, ';') WITHIN GROUP (ORDER BY V.ID), (SELECT LISTAGG(O.DESCRICAO) WITHIN GROUP (ORDER BY 1) "
     "FROM VORNA_VEN.ORDEM_VENDA O WHERE O.ID_DESTINO = 9) FROM VORNA.ETIQUETA V GROUP BY V.TIPO ORDER BY 1",
     "E|1;2|<null> / G|3|<null>"},
    {"ListaggOver4000Bytes",
     "SELECT LISTAGG(RPAD('x', 2000, 'x'), ',') WITHIN GROUP (ORDER BY V.ID) FROM VORNA.ETIQUETA V", "ORA-01489"},
    // No text result passes the longest VARCHAR2 (4000 bytes), nor is one built first.
    {"TextsUpToTheLongestVarchar",
     "SELECT LENGTH(RPAD('x', 4000, 'x')), LENGTH(RPAD('x', 3999, 'x') || 'y'), LENGTH(LPAD('a', 4000)) FROM DUAL",
     "4000|4000|4000"},
    {"PadPastTheLongestVarchar", "SELECT LENGTH(LPAD('a', 1000000000)) FROM DUAL", "ORA-01489"},
    {"ConcatenationPastTheLongestVarchar", "SELECT LENGTH(RPAD('x', 4000, 'x') || 'y') FROM DUAL", "ORA-01489"},
    {"ReplacePastTheLongestVarchar", "SELECT LENGTH(REPLACE(RPAD('x', 100, 'x'), 'x', RPAD('y', 50, 'y'))) FROM DUAL",
     "ORA-01489"},
    {"MultibyteTextPastTheLongestVarcharInBytes", "SELECT LENGTH(RPAD('é', 2001, 'é')) FROM DUAL", "ORA-01489"},
    {"ListaggWithoutWithinGroup", "SELECT LISTAGG(V.ID, ',') FROM VORNA.ETIQUETA V", "ORA-02000"},

    // Date masks.
    {"FmDropsPaddingAndTogglesBack",
     "SELECT TO_CHAR(TO_DATE('05/03/2024 08:07','DD/MM/YYYY HH24:MI'),'FMDD/MM/YYYY HH24:MI'), "
     "'[' || TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY'),'Month') || ']', "
     "TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY'),'FMDay, DD \"de\" FMMonth') FROM DUAL",
     "5/3/2024 8:7|[March    ]|Tuesday, 5 de March    "},
    {"MaskElementsBeyondTheModules",
     "SELECT TO_CHAR(TO_DATE('05/03/2024 15:04','DD/MM/YYYY HH24:MI'),'Q DDD D J HH12 AM Dy mon') FROM DUAL",
     "1 065 3 2460375 03 PM Tue mar"},
    {"RoundOfADateFollowsItsUnit",
     "SELECT TO_CHAR(ROUND(TO_DATE('16/03/2024','DD/MM/YYYY'),'MM'),'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(TO_DATE('15/03/2024','DD/MM/YYYY'),'MM'),'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(TO_DATE('01/07/2024','DD/MM/YYYY'),'YYYY'),'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(TO_DATE('05/03/2024 12:00','DD/MM/YYYY HH24:MI')),'DD/MM/YYYY') FROM DUAL",
     "01/04/2024|01/03/2024|01/01/2025|06/03/2024"},
    {"TruncOfADateByQuarterAndWeek",
     "SELECT TO_CHAR(TRUNC(TO_DATE('15/05/2024','DD/MM/YYYY'),'Q'),'DD/MM/YYYY'), "
     "TO_CHAR(TRUNC(TO_DATE('15/05/2024','DD/MM/YYYY'),'IW'),'DD/MM/YYYY'), "
     "TO_CHAR(TRUNC(TO_DATE('15/05/2024 17:45','DD/MM/YYYY HH24:MI'),'HH'),'HH24:MI') FROM DUAL",
     "01/04/2024|13/05/2024|17:00"},
    {"UnknownTruncUnit", "SELECT TRUNC(SYSDATE, 'XX') FROM DUAL", "ORA-01899"},
    {"TextLeftOverAfterTheMask", "SELECT TO_DATE('05/03/2024 10', 'DD/MM/YYYY') FROM DUAL", "ORA-01830"},

    {"ProductFilterWithDecode",
     "SELECT V.ID FROM VORNA.ETIQUETA V WHERE V.CODIGO = DECODE(:P, 0, V.CODIGO, :P) ORDER BY 1", "1 / 3"},
};

// Under the installation's conventions: "," as the decimal character, "."
// as the group one, dates as DD/MM/YYYY HH24:MI:SS, and the database's clock
// at 01/03/2024 10:00 (the fixture's SYSDATE).
const Case kSessionCases[] = {
    // Date masks.
    {"YyTakesTheCurrentCenturyRrTheNearest",
     "SELECT TO_CHAR(TO_DATE('01/01/95','DD/MM/YY'),'YYYY'), TO_CHAR(TO_DATE('01/01/95','DD/MM/RR'),'YYYY'), "
     "TO_CHAR(TO_DATE('01/01/49','DD/MM/RR'),'YYYY'), TO_CHAR(TO_DATE('01/01/1995','DD/MM/YY'),'YYYY') FROM DUAL",
     "2095|1995|2049|1995"},
    {"MissingElementsDefaultToTheClocksYearAndMonth",
     "SELECT TO_CHAR(TO_DATE('05/07','DD/MM'),'DD/MM/YYYY'), TO_CHAR(TO_DATE('2020','YYYY'),'DD/MM/YYYY') FROM DUAL",
     "05/07/2024|01/03/2020"},
    // The session's numeric characters and date format.
    {"NumberFormatDAndGAreTheSessions",
     "SELECT TO_CHAR(12.5, '990D00'), TO_CHAR(1234.5, '9G999D99'), TO_CHAR(1234.5, '9,999.99'), TO_CHAR(-3, 'FM990D0') FROM DUAL",
     "  12,50| 1.234,50| 1,234.50|-3,0"},
    {"NumbersBecomeTextInTheSessionsForm", "SELECT 'x' || 1.5, TO_CHAR(0.25), TO_CHAR(7) FROM DUAL", "x1,5|,25|7"},
    {"TextBecomesANumberInTheSessionsForm", "SELECT TO_NUMBER('1,5') * 2, TO_NUMBER(' -3 ') FROM DUAL", "3|-3"},
    {"PointIsNoDecimalCharacterHere", "SELECT TO_NUMBER('1.5') FROM DUAL", "ORA-01722"},
    {"CastFollowsTheSessionsFormats",
     "SELECT CAST(TO_DATE('05/03/2024 10:30','DD/MM/YYYY HH24:MI') AS VARCHAR2(19)), CAST(1.5 AS VARCHAR2(3)), CAST('2,5' AS NUMBER) * 2, "
     "TO_CHAR(CAST('05/03/2024 10:30:00' AS DATE), 'YYYY-MM-DD HH24:MI') FROM DUAL",
     "05/03/2024 10:30:00|1,5|5|2024-03-05 10:30"},
    {"CastOfTextThatIsNoDateInTheSessionsFormat", "SELECT CAST('2024/03/05' AS DATE) FROM DUAL", "ORA-01"},
    {"DatesBecomeTextInTheSessionsFormat",
     "SELECT 'd=' || TO_DATE('05/03/2024','DD/MM/YYYY'), TO_CHAR(TO_DATE('05/03/2024 10:30','DD/MM/YYYY HH24:MI')) FROM DUAL",
     "d=05/03/2024 00:00:00|05/03/2024 10:30:00"},
};

struct BackendCase {
    Backend backend;
    Case c;
};

// Where the server's answer is not Oracle's and cannot be made so, or the
// adapter refuses the statement there: the answer on PostgreSQL and why.
struct PgAnswer {
    const char* name;
    const char* rows;
    const char* reason;
};

const PgAnswer kPgAnswers[] = {
    {"LookupWrapperWithRowidAndQuotedColumn", "(0,1)|Camara Um", "ROWID is the row's place in its table, as the server writes it"},
};

const PgAnswer* pgAnswer(const char* name)
{
    for (const PgAnswer& a : kPgAnswers)
        if (qstrcmp(a.name, name) == 0)
            return &a;
    return nullptr;
}

std::vector<BackendCase> onBackend(Backend backend)
{
    std::vector<BackendCase> out;
    for (const Case& c : kCases) {
        BackendCase bc{backend, c};
        if (backend == Backend::Postgres)
            if (const PgAnswer* a = pgAnswer(c.name))
                bc.c.rows = a->rows;
        out.push_back(bc);
    }
    return out;
}

class OracleMeaning : public BothBackends, public ::testing::WithParamInterface<BackendCase> {
protected:
    void SetUp() override
    {
        BothBackends::SetUp();
        useBackend(GetParam().backend);
    }
};

TEST_P(OracleMeaning, GivesOraclesRows)
{
    const Case& c = GetParam().c;
    const QString oracle = QString::fromUtf8(c.oracle);
    const std::map<QString, db::Value> params = {{QStringLiteral("C"), db::Value::fromFloat(1)}, {QStringLiteral("P"), db::Value::fromFloat(7)}};
    if (QByteArray(c.rows).startsWith("ORA-")) {
        const QString error = errorHere(oracle, params);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.rows))) << error.toStdString() << "\n" << shown(oracle);
        return;
    }
    Rows rows;
    try {
        rows = runHere(oracle, params);
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << shown(oracle);
    }
    EXPECT_EQ(rowsText(rows).toStdString(), c.rows) << shown(oracle);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, OracleMeaning, ::testing::ValuesIn(onBackend(Backend::Sqlite)),
                         [](const auto& info) { return std::string(info.param.c.name); });
INSTANTIATE_TEST_SUITE_P(Postgres, OracleMeaning, ::testing::ValuesIn(onBackend(Backend::Postgres)),
                         [](const auto& info) { return std::string(info.param.c.name); });

// A temporary table is not in the catalog, so its columns are unknown to
// the adapter: a scalar sub-query over it must still find a second row.
TEST_F(SqlFixture, ScalarSubqueryOfUnknownColumnsStillRefusesTwoRows)
{
    exec("CREATE TEMP TABLE dois (N NUMBER); INSERT INTO dois VALUES (1), (2);"
         "CREATE TEMP TABLE um (N NUMBER); INSERT INTO um VALUES (5);");
    EXPECT_TRUE(errorOf(QStringLiteral("SELECT (SELECT * FROM DOIS) FROM DUAL")).startsWith(QLatin1String("ORA-01427")));
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT (SELECT * FROM UM), (SELECT * FROM DOIS WHERE ROWNUM = 1) FROM DUAL"))).toStdString(), "5|1");
}

// The session's conventions are the embedded database's: a PostgreSQL
// session keeps the adapter's own.
class OracleMeaningUnderSession : public SqlFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        SqlFixture::SetUp();
        sql::setSessionSource(db_, std::make_shared<sql::SessionSource>(sql::SessionSource{
                                       [] { return sql::Nls{QStringLiteral(",."), QStringLiteral("DD/MM/YYYY HH24:MI:SS")}; },
                                       [] { return day(2024, 3, 1, 10, 0); }}));
    }
};

TEST_P(OracleMeaningUnderSession, GivesOraclesRows)
{
    const Case& c = GetParam();
    const QString oracle = QString::fromUtf8(c.oracle);
    if (QByteArray(c.rows).startsWith("ORA-")) {
        EXPECT_TRUE(errorOf(oracle).startsWith(QLatin1String(c.rows))) << errorOf(oracle).toStdString();
        return;
    }
    Rows rows;
    try {
        rows = run(oracle);
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.statement().toStdString();
    }
    EXPECT_EQ(rowsText(rows).toStdString(), c.rows) << translator_->translate(oracle, db_)->statements.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Statements, OracleMeaningUnderSession, ::testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
