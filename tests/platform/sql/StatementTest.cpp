// Statements other than plain queries (blocks, DML, SET ROLE), SYSDATE's
// one value per execution, the translation cache, and the errors the
// adapter raises for what it cannot take.
#include "tests/platform/sql/SqlFixture.h"

#include "platform/sql/OracleSession.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

using namespace sqltest;

namespace {

// The tests pass Oracle text to the fixture's run() or errorOf() and compare the rows, or the
// message, as text; some ask translator_ directly for a translation or for a text fit to appear in
// errors. Statements holds the cases that depend on session state, stored rows or the cache, while
// Errors takes its cases from kErrors and looks for a fragment of each message. Within one test
// the calls share one db_, so their order matters: a later SELECT reads what earlier statements
// set, inserted or deleted.
class Statements : public SqlFixture {};

// The host clock gives a new moment on each call, so equal cells in both columns of all three rows
// mean that it was read once for the whole execution. The second run must differ, which rules out
// a moment stored with the cached translation.
TEST_F(Statements, SysdateIsOneValuePerExecution)
{
    const QString text = QStringLiteral("SELECT SYSDATE A, SYSDATE B FROM VORNA.ETIQUETA V");
    const Rows first = run(text);
    // ASSERT stops the test here, because the lines below index first[0][0].
    ASSERT_EQ(first.size(), 3u);
    for (const Row& r : first) {
        EXPECT_EQ(r[0], first[0][0]);
        EXPECT_EQ(r[1], first[0][0]);
    }
    const Rows second = run(text);
    EXPECT_NE(second[0][0], first[0][0]); // the clock is read again
}

TEST_F(Statements, BlockCallsRoutinesAndRunsDml)
{
    // The value is bound as a float and reads back as "7", since the fixture prints numbers in
    // their shortest form. The separate SELECT that follows shows that the setting outlives the
    // block.
    run(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:EMPRESA); END;"), {{QStringLiteral("EMPRESA"), db::Value::fromFloat(7)}});
    EXPECT_EQ(rowsText(run(QStringLiteral("select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual"))), QStringLiteral("7"));

    // The pieces join without line breaks, so END directly follows a semicolon. The DELETE has no
    // FROM, which Oracle accepts and SQLite's grammar does not.
    const QString block = QStringLiteral("BEGIN") + QStringLiteral("  VORNA.PKG_VORNA.SET_EMPRESA(1);")
        + QStringLiteral("  DELETE VORNA_FIS.INCONSISTENCIA;") + QStringLiteral("END;");
    // The routine call and the DELETE count as one statement each; BEGIN and END add none.
    EXPECT_EQ(translator_->translate(block, db_)->statements.size(), 2);
    run(block);
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT COUNT(*) FROM VORNA_FIS.INCONSISTENCIA"))), QStringLiteral("0"));
}

// The bound values are text, so the type of the target column has to decide the conversion, under
// the conventions set for the session. With ",." the comma is the decimal sign, so "1,5" is stored
// as 1.5.
TEST_F(Statements, InsertConvertsTextToTheColumnsType)
{
    // The module writes its value lists under the installation's conventions.
    sql::setSessionSource(db_, std::make_shared<sql::SessionSource>(sql::SessionSource{
                                   [] { return sql::Nls{QStringLiteral(",."), QStringLiteral("DD/MM/YYYY HH24:MI:SS")}; }, {}}));
    const QString insertNumber = QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN ( CHAVE , \r\nNUMERO ) \r\nVALUES ( :CHAVE , :DADOS )");
    const QString insertDate = QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN ( CHAVE , \r\nDATA )\r\nVALUES ( :CHAVE , :DADOS )");
    run(insertNumber, {{QStringLiteral("CHAVE"), db::Value::fromInteger(5)}, {QStringLiteral("DADOS"), db::Value::fromText(QStringLiteral("1,5"))}});
    run(insertDate, {{QStringLiteral("CHAVE"), db::Value::fromInteger(5)}, {QStringLiteral("DADOS"), db::Value::fromText(QStringLiteral("31/01/2024 10:30:00"))}});
    // Each insert made its own row with key 5: one has 1.5 * 2 = 3 and no date, the other a date
    // and no number. The NULL row comes last, as in Oracle's ascending order; SQLite alone would
    // put it first.
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT NUMERO * 2, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI') FROM VORNA.CLAUSULA_IN WHERE CHAVE = 5 ORDER BY 1"))),
              QStringLiteral("3|<null> / <null>|31/01/2024 10:30"));

    // Oracle allows the alias before the column in SET, SQLite does not. DISTINCT folds the two
    // rows with key 5 into one "42", so a row left without the update would show as a second
    // value.
    run(QStringLiteral("UPDATE VORNA.CLAUSULA_IN C SET C.CARACTER = 42 WHERE C.CHAVE = 5"));
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT DISTINCT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 5"))), QStringLiteral("42"));
    // The marker is written :Chave and the parameter CHAVE, so binding must ignore the case of the
    // marker.
    run(QStringLiteral("DELETE VORNA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{QStringLiteral("CHAVE"), db::Value::fromInteger(5)}});
    run(QStringLiteral("DELETE FROM VORNA.CLAUSULA_IN WHERE CHAVE = 2"));
    EXPECT_EQ(rowsText(run(QStringLiteral("SELECT COUNT(*) FROM VORNA.CLAUSULA_IN"))), QStringLiteral("1"));
}

TEST_F(Statements, SetRoleReachesTheHostAndHidesThePassword)
{
    const QString good = QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY %1").arg(QLatin1String(kRolePassword));
    EXPECT_EQ(rowsText(run(good)), QStringLiteral("1"));
    // The role stays readable and the password becomes eight asterisks, whatever its length.
    EXPECT_EQ(translator_->textForErrors(good), QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY ********"));

    // Lower-case keywords must be recognised too, or the password would pass into the error text
    // unmasked.
    const QString bad = QStringLiteral("set role VORNA_USER identified by Wrong99");
    EXPECT_FALSE(errorOf(bad).isEmpty());
    // Without a password the host decides, and the embedded one refuses.
    EXPECT_FALSE(errorOf(QStringLiteral("SET ROLE VORNA_USER")).isEmpty());
    EXPECT_FALSE(translator_->textForErrors(bad).contains(QStringLiteral("Wrong99")));
    // A malformed statement's error names no part of what follows the role.
    for (const QString& text : {QStringLiteral("SET ROLE R IDENTIFIED BY Pw1 Pw2"), QStringLiteral("SET ROLE R IDENTIFIED BY 'Pw1"),
                                QStringLiteral("SET ROLE R IDENTIFIED BY Pw1 @x"), QStringLiteral("SET ROLE R IDENTIFIED BY Pw1;Pw2"), QStringLiteral("SET ROLE R Pw1")}) {
        // The made-up passwords all begin with "Pw", so one search finds either half of a text
        // such as "Pw1 Pw2". Both the raised message and the masked statement are searched, as
        // either could repeat the input.
        const QString msg = errorOf(text);
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_FALSE(msg.contains(QStringLiteral("Pw")));
        EXPECT_FALSE(translator_->textForErrors(text).contains(QStringLiteral("Pw")));
    }
}

TEST_F(Statements, CacheHitReturnsTheSameTranslation)
{
    const QString text = QStringLiteral("SELECT V.ID FROM VORNA.ETIQUETA V");
    const auto a = translator_->translate(text, db_);
    const auto b = translator_->translate(QString(text.constData(), text.size()), db_); // an equal copy
    // Comparing addresses proves that the stored translation came back, not an equal new one. The
    // copied QString has its own buffer, so the lookup has to go by the text itself.
    EXPECT_EQ(a.get(), b.get());
    // A schema change reads the catalog again: a new column becomes typed.
    exec("ALTER TABLE vorna__etiqueta ADD COLUMN VALIDADE DATE");
    const auto c = translator_->translate(QStringLiteral("SELECT V.VALIDADE FROM VORNA.ETIQUETA V"), db_);
    // SQLite has no date type of its own, so DateTime has to come from the column's declared type,
    // DATE, in the catalog as it stands after the ALTER.
    EXPECT_EQ(c->columnTypes.at(0), db::FieldType::DateTime);
}

struct ErrorCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* oracle;
    const char* message; // a part of the expected message
};

// Lines and columns count from 1 and point at the token that cannot be taken: FOO in "SELECT
// FOO(1)" is at column 8, and the recursive WITH is reported where R is read inside its own body,
// column 63. The ROWNUM limit over a join is placed at its "<=", column 111, not at the word
// ROWNUM. SQLite itself returns NULL for 1/0, so the ORA-01476 case needs the adapter to raise the
// error.
const ErrorCase kErrors[] = {
    {"HierarchicalQuery", "SELECT V.ID\nFROM VORNA.ETIQUETA V\n  CONNECT BY PRIOR V.ID = V.ID_ORDEM", "hierarchical query (CONNECT) (line 3, column 3)"},
    {"UnknownFunction", "SELECT FOO(1) FROM DUAL", "Unsupported construct: function FOO (line 1, column 8)"},
    {"RownumOutsideAPlainLimit", "SELECT ROWNUM, V.ID FROM VORNA.ETIQUETA V WHERE ROWNUM < 2",
     "Unsupported construct: ROWNUM other than WHERE ROWNUM <= n (line 1, column 8)"},
    {"RownumLimitOfAnAggregateOverAJoin",
     "SELECT COUNT(*) FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O WHERE V.ID_ORDEM = O.ID_ORDEM_VENDA AND ROWNUM <= 2",
     "Unsupported construct: ROWNUM limit with GROUP BY or aggregates over more than one table (line 1, column 111)"},
    {"RownumOrOtherCondition", "SELECT V.ID FROM VORNA.ETIQUETA V WHERE ROWNUM <= 2 OR V.ID = 3", "ROWNUM other than"},
    {"RecursiveWith", "WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R WHERE N < 3) SELECT N FROM R",
     "Unsupported construct: recursive WITH (R) (line 1, column 63)"},
    {"FetchWithOffset", "SELECT V.ID FROM VORNA.ETIQUETA V OFFSET 1 ROWS", "Unsupported construct: OFFSET (line 1, column 35)"},
    {"RightJoin", "SELECT 1 FROM DUAL A RIGHT JOIN DUAL B ON 1 = 1", "Unsupported construct: RIGHT JOIN (line 1, column 22)"},
    {"MarksOnTwoTables",
     "SELECT V.ID FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O WHERE V.ID_ORDEM(+) = O.ID_ORDEM_VENDA(+)", "ORA-01468"},
    {"OuterJoinCycle",
     "SELECT V.ID FROM VORNA.ETIQUETA V, VORNA_VEN.ORDEM_VENDA O WHERE V.ID_ORDEM(+) = O.ID_ORDEM_VENDA AND O.ID_ORDEM_VENDA(+) = V.ID",
     "ORA-01416"},
    {"ToNumberOfText", "SELECT TO_NUMBER('12a') FROM DUAL", "ORA-01722"},
    {"TextThatIsNoNumberComparedWithNumber", "SELECT COUNT(*) FROM VORNA.ETIQUETA V WHERE V.TIPO = 1", "ORA-01722"},
    {"DivisionByZero", "SELECT 1/0 FROM DUAL", "ORA-01476"},
    {"UnterminatedText", "SELECT 'abc FROM DUAL", "Unterminated text literal (line 1, column 8)"},
    {"TrailingGarbage", "SELECT 1 FROM DUAL )", "Unexpected ')' (line 1, column 20)"},
};

// WithParamInterface adds the parameter without a second Test base, which TestWithParam would
// bring in beside SqlFixture.
class Errors : public SqlFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, NameTheProblem)
{
    // errorOf() returns an empty string when nothing fails, and that contains none of the
    // fragments, so a statement that unexpectedly runs also fails the test.
    const QString msg = errorOf(QString::fromUtf8(GetParam().oracle));
    EXPECT_TRUE(msg.contains(QString::fromUtf8(GetParam().message))) << msg.toStdString();
}

// The case name ends the test name, as in Statements/Errors.NameTheProblem/UnknownFunction.
INSTANTIATE_TEST_SUITE_P(Statements, Errors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
