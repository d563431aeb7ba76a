// The panel's lookups: F3 or the button opens the dialog on its statement,
// a chosen code goes to the field and its exit rule runs, cancelling
// changes nothing, and the two lists gain lines.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "reports/stock/core/LookupStatements.h"

#include <QApplication>
#include <QTest>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// Opens the panel's lookups by F3 or by their button and checks what a choice or a cancellation
// leaves in the fields. A test first sets the dialog's answer (one code, several marked lines, or
// cancel) and then presses the key, because the answer is needed while the key is being handled.
// The code goes into the field and its exit rule supplies the description, so the label shows that
// the rule ran. Where a lookup depends on other fields, the recorded SQL is examined, and the last
// test checks the statement builders without a window.
class LookupTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        showWindow();
    }
    // The focus is set and events are processed before the key, so that the exit rule of the field
    // being left has run by the time the dialog opens.
    void pressF3(QWidget* field)
    {
        field->setFocus();
        settle();
        QTest::keyClick(field, Qt::Key_F3);
        settle();
    }
};

// One lookup that keeps the field's value on cancel. There is no expected message or error,
// because the test requires both to be absent for each row.
struct ChoiceCase {
    const char* name;
    QLineEdit* StockPanelControls::*field;
    QLabel* StockPanelControls::*label;
    const char* code;
    const char* caption;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// Inherits the set-up that shows the window and adds the row as parameter.
class SingleChoiceTable : public LookupTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SingleChoiceTable, F3ChoosesACodeAndDescribesIt)
{
    QLineEdit* field = (*window).*(GetParam().field);
    // Must come before the key press, which opens the dialog.
    chooseInLookup(QString::fromUtf8(GetParam().code));
    pressF3(field);
    ASSERT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().code));
    EXPECT_EQ(((*window).*(GetParam().label))->text(), QString::fromUtf8(GetParam().caption));

    const QString before = field->text();
    cancelLookup();
    pressF3(field);
    // The second dialog shows that F3 really opened the lookup again; an unchanged field alone
    // would also fit a key that did nothing.
    EXPECT_EQ(prompts.dialogs.size(), 2u);
    EXPECT_EQ(field->text(), before) << "cancelling changes nothing";
    EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

using C = StockPanelControls;

// Code 0 for the line and -1 for the chamber are choices in the dialogs too, and the exit rules
// describe them as every line and no chamber. The warehouse, mix and address lookups are not in
// the table because they have rules of their own, tested below.
INSTANTIATE_TEST_SUITE_P(
    Fields, SingleChoiceTable,
    ::testing::Values(ChoiceCase{"Company", &C::edt_empresa, &C::Label4, "2", "açougue são joão ltda"},
                      ChoiceCase{"Line", &C::edLinha, &C::lblLinha, "10", "Bovinos"},
                      ChoiceCase{"LineEvery", &C::edLinha, &C::lblLinha, "0", "<Todas>"},
                      ChoiceCase{"Chamber", &C::edCamara, &C::lblCamara, "102", "Congelados"},
                      ChoiceCase{"ChamberWithout", &C::edCamara, &C::lblCamara, "-1", "<Sem Câmara>"},
                      ChoiceCase{"Contract", &C::edContrato, &C::lblContrato, "500",
                                 "Contrato Exportação União Europeia - Cliente Alfa Supermercados"},
                      ChoiceCase{"Conservation", &C::edtConservacao, &C::txtConservacao, "1", "Resfriado"},
                      ChoiceCase{"Product", &C::EdtProduto, &C::Label8, "1002", "Alcatra Congelada"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupTest, TheWarehouseLookupResolvesItsChoiceAndCancellingMeansEveryWarehouse)
{
    chooseInLookup(QStringLiteral("20"));
    pressF3(window->Edt_Almoxarifado);
    EXPECT_EQ(window->Edt_Almoxarifado->text(), QStringLiteral("20"));
    EXPECT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("Filial"));
    // Here cancelling is not neutral: the 20 chosen before gives way to 0, unlike the lookups in
    // the table.
    cancelLookup();
    pressF3(window->Edt_Almoxarifado);
    EXPECT_EQ(window->Edt_Almoxarifado->text(), QStringLiteral("0"));
    EXPECT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("<Todos>"));
}

TEST_F(LookupTest, TheMixLookupAnswersF3EvenWithTheOptionOff)
{
    // The option is still off, so the dialog opens but the chosen code gets no description. Once
    // the option is on, the same steps do describe the mix.
    chooseInLookup(QStringLiteral("1"));
    pressF3(window->edtMixProduto);
    EXPECT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_TRUE(window->txtMixProduto->text().isEmpty()) << "the exit rule ignores the code";

    QTest::mouseClick(window->ckbMixProduto, Qt::LeftButton);
    chooseInLookup(QStringLiteral("2"));
    pressF3(window->edtMixProduto);
    EXPECT_EQ(window->txtMixProduto->text(), QString::fromUtf8("Miúdos"));
}

TEST_F(LookupTest, ListLookupsAppendTheirChoices)
{
    window->edtEspecieMovimento->setPlainText(QStringLiteral("PRD"));
    // The marks are given as REC, PRD but arrive as PRD, REC, so the order of marking does not
    // count. They are added below the existing PRD, which is kept, and the duplicate is not
    // removed.
    markInLookup({QStringLiteral("REC"), QStringLiteral("PRD")});
    pressF3(window->edtEspecieMovimento);
    EXPECT_EQ(window->edtEspecieMovimento->toPlainText(), QStringLiteral("PRD\nPRD\nREC"));

    markInLookup({QStringLiteral("7002")});
    pressF3(window->memoLoteAbate);
    // The second choice goes through the button to show that it appends just as F3 does; 7002 then
    // stands twice.
    markInLookup({QStringLiteral("7002")});
    QTest::mouseClick(window->btnLoteAbate, Qt::LeftButton);
    settle();
    EXPECT_EQ(window->memoLoteAbate->toPlainText(), QStringLiteral("7002\n7002"));
    // The company field still holds 0, yet the statement names company 1, so lots are not listed
    // across companies.
    EXPECT_TRUE(lookupStatements.last().contains(QStringLiteral("oc.codigo_empresa = 1")))
        << "company 0 lists the current company's lots";

    cancelLookup();
    pressF3(window->memoLoteAbate);
    EXPECT_EQ(window->memoLoteAbate->toPlainText(), QStringLiteral("7002\n7002"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(LookupTest, TheAddressLookupKeepsToTheWarehouseAndChamber)
{
    // The chamber is in place before the break handler runs, so the address panel is set up for
    // 102.
    window->edCamara->setText(QStringLiteral("102"));
    window->cmbQuebra->setCurrentIndex(breakIndex(Break::CamaraEndereco));
    window->cmbQuebraChange();
    settle();
    chooseInLookup(QStringLiteral("2001"));
    pressF3(window->Edt_Endereco);
    EXPECT_EQ(window->Edt_Endereco->text(), QStringLiteral("2001"));
    EXPECT_EQ(window->Lbl_Endereco->text(), QStringLiteral("Porta 1"));
    // The field shows the address code 2001, while the window keeps the separate id 3 for the same
    // address.
    EXPECT_EQ(window->V_Id_EnderecoAlmoxarifado, QStringLiteral("3"));
    EXPECT_TRUE(lookupStatements.last().contains(QStringLiteral("c.codigo_camara = 102")));
    // The test never sets a warehouse: 10 is the one the window opened with, and the lookup
    // respects it.
    EXPECT_TRUE(lookupStatements.last().contains(QStringLiteral("e.codigo_almoxarifado = 10")));
}

// Other fields reach the lookup statements only as numbers: a text that is
// not one counts as 0 and drops its condition.
TEST(LookupStatements, OtherFieldsEnterAsNumbersOnly)
{
    // The whole text must be a number; the leading 1 is not picked out, so no part of such a text
    // reaches the SQL.
    EXPECT_EQ(lookups::numberOr0(QStringLiteral("1 or 1=1")), 0);
    // Surrounding blanks are tolerated.
    EXPECT_EQ(lookups::numberOr0(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(lookups::numberOr0(QString()), 0);
    // Zero means no restriction, so the comparison must be absent, not written as "= 0", which
    // would match nothing useful.
    const QString every = lookups::produto(0, 0);
    EXPECT_FALSE(every.contains(QStringLiteral("l.codigo_linha =")));
    const QString narrowed = lookups::produto(10, 2);
    EXPECT_TRUE(narrowed.contains(QStringLiteral("l.codigo_linha = 10")));
    EXPECT_TRUE(narrowed.contains(QStringLiteral("p.id_tipo_conservacao = 2")));
    EXPECT_TRUE(lookups::contrato(0).startsWith(QStringLiteral("/*PRG# 8303*/")));
    // The same rule for the contract lookup: company 0 leaves out the company condition.
    EXPECT_FALSE(lookups::contrato(0).contains(QStringLiteral("codigo_empresa =")));
}

} // namespace
