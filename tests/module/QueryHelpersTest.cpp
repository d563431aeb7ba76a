// The shared helpers on the fixture database, through the module's own
// database object and the Oracle-dialect adapter.
#include "tests/module/ModuleFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "module/data/QueryHelpers.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ModuleTest;

TEST_F(ModuleTest, ValueListTakesEachTypeIntoItsColumn)
{
    startAndSync();
    // With a decimal comma in force, a number sent through locale text would become 3,5 and miss
    // the check for 3.5 below.
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    module::LimpaClausulaIn(9);
    module::InsereClausulaIn(9, QVariant(QStringLiteral("SIF-1")));
    module::InsereClausulaIn(9, QVariant(3.5));
    module::InsereClausulaIn(9, QVariant(42));
    module::InsereClausulaIn(9, QVariant(QDate(2026, 3, 2)));
    module::InsereClausulaIn(9, QVariant(QDateTime(QDate(2026, 3, 2), QTime(10, 30))));
    // Each value fills the one column of its type and leaves the other two null.
    EXPECT_EQ(database.count("select count(*) from vorna__clausula_in where chave = 9 and caracter = 'SIF-1'"
                             " and numero is null and data is null"), 1);
    EXPECT_EQ(database.count("select count(*) from vorna__clausula_in where chave = 9 and numero = 3.5"), 1);
    EXPECT_EQ(database.count("select count(*) from vorna__clausula_in where chave = 9 and numero = 42"), 1);
    // A date is stored as its day number and a time as the fraction of the day: 10:30 is 10.5 / 24
    // = 0.4375. The second check asks for twelve decimals because arg() by default keeps only six
    // significant digits and would lose part of that fraction.
    const double day = db::dayNumberFromDate(QDate(2026, 3, 2));
    EXPECT_EQ(database.count(QString("select count(*) from vorna__clausula_in where chave = 9 and data = %1").arg(day)), 1);
    EXPECT_EQ(database.count(QString("select count(*) from vorna__clausula_in where chave = 9 and data = %1")
                                 .arg(day + 10.5 / 24, 0, 'f', 12)), 1);

    // A boolean, an empty variant and a 64-bit integer are refused with one fixed text, although
    // the plain int 42 was accepted above.
    for (const QVariant& bad : {QVariant(true), QVariant(), QVariant(qint64(1) << 40)}) {
        try {
            module::InsereClausulaIn(9, bad);
            ADD_FAILURE() << "accepted " << bad.typeName();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // Dates the database cannot hold are refused, never stored as null or
    // moved to another century; year 1 is year 1.
    const struct {
        // Qt makes an impossible date such as 30 February an invalid QDate, so it fails just like
        // an empty one, with ORA-01839, and so does a time without a date. Real dates whose year
        // is out of range, 10000 and -5, give ORA-01841.
        QVariant value;
        const char* error;
    } badDates[] = {
        {QVariant(QDate()), "ORA-01839"},
        {QVariant(QDate(2026, 2, 30)), "ORA-01839"},
        {QVariant(QDateTime(QDate(), QTime(10, 0))), "ORA-01839"},
        {QVariant(QDate(10000, 1, 1)), "ORA-01841"},
        {QVariant(QDate(-5, 1, 1)), "ORA-01841"},
    };
    for (const auto& bad : badDates) {
        try {
            module::InsereClausulaIn(9, bad.value);
            ADD_FAILURE() << "accepted " << bad.value.toString().toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(bad.error))) << e.message().toStdString();
        }
    }
    module::InsereClausulaIn(9, QVariant(QDate(1, 1, 1)));
    EXPECT_EQ(database.count(QString("select count(*) from vorna__clausula_in where chave = 9 and data = %1")
                                 .arg(db::dayNumberFromDate(QDate(1, 1, 1)))),
              1);
    // Five rows from the start of the test plus the one for year 1. The refused values added
    // nothing.
    EXPECT_EQ(database.count("select count(*) from vorna__clausula_in where chave = 9"), 6)
        << "the rows already there stay";
    module::LimpaClausulaIn(9);
    EXPECT_EQ(database.count("select count(*) from vorna__clausula_in where chave = 9"), 0);
    // The format settings are shared beyond this test, so the Brazilian locale must not stay
    // behind.
    db::FormatSettings::current().locale = QLocale::c();
}

// Only a to z are raised, so ç, ã and í keep their lower case in the middle of a capitalised name.
// Codes 0 and -1 stand for all companies, while an unknown code such as 99 gives an empty text,
// not an error.
TEST_F(ModuleTest, CompanyNameUpperCasesOnlyPlainLetters)
{
    startAndSync();
    EXPECT_EQ(module::NomeEmpresa(-1), "<Todas>");
    EXPECT_EQ(module::NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(module::NomeEmpresa(2), QString::fromUtf8("AçOUGUE SãO JOãO LTDA"));
    EXPECT_EQ(module::NomeEmpresa(1), QString::fromUtf8("FRIGORíFICO MODELO LTDA."));
    EXPECT_EQ(module::NomeEmpresa(99), "");
}

TEST_F(ModuleTest, ValorCampoBindsTheKeyAndGivesNullWhenThereIsNothing)
{
    startAndSync();
    EXPECT_EQ(module::ValorCampo("VORNA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", 10).toText(), "Bovinos");
    // A missing row and, on the next line, a row whose column is null both come back as a null
    // value, so a caller cannot tell the two apart.
    EXPECT_TRUE(module::ValorCampo("VORNA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", 77).isNull());
    EXPECT_TRUE(module::ValorCampo("VORNA_FIS.EMPRESA", "LOGOTIPO", "CODIGO_EMPRESA", "", 2).isNull());
    // A quote in the key is a value, never a piece of the statement.
    EXPECT_TRUE(module::ValorCampo("VORNA_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "", "x' or '1'='1").isNull());
    // Against a number column such a text is simply not a number.
    EXPECT_THROW(module::ValorCampo("VORNA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", "10' or '1'='1"), db::DbError);
}

TEST_F(ModuleTest, SessionFacts)
{
    startAndSync();
    // Company 1 comes from the DEFAULT COMPANY session row read by DBSync. SetEmpresa then changes
    // it for the facts read afterwards, the logo included.
    EXPECT_EQ(module::EmpresaAtual(), 1);
    module::dataModule().SetEmpresa(2);
    EXPECT_EQ(module::EmpresaAtual(), 2);
    EXPECT_FALSE(module::UsuarioBanco().isEmpty());
    // Freezing the clock makes the server date repeatable, and 46000.25 is exact in binary.
    database.freezeServerClock(46000.25);
    EXPECT_DOUBLE_EQ(module::DataServidor(), 46000.25);
    EXPECT_EQ(module::LogotipoEmpresa(), nullptr) << "company 2 has no logo";
    module::dataModule().SetEmpresa(1);
    const auto logo = module::LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isNull());
}

// Without startAndSync the module is started but has no connection. The date and the user throw,
// while the logo gives nullptr, the same answer as for a company without one.
TEST_F(ModuleTest, FactsNeedAConnectedDatabase)
{
    EXPECT_THROW(module::DataServidor(), db::DbError);
    EXPECT_THROW(module::UsuarioBanco(), db::DbError);
    EXPECT_EQ(module::LogotipoEmpresa(), nullptr);
}

} // namespace
