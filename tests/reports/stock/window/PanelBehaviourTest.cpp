// The panel's rules as a user meets them: the company's default warehouse
// and lot panel, the mix option, the class boxes, the date options, the
// chamber-and-address panel, the grouping option and the keys.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include <QApplication>
#include <QTest>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// Operates the shown panel by typing, clicking and pressing keys, and checks how one control
// changes others. Most rules run when a field is left or an option is clicked, so the tests use
// the fixture's typing helpers or real mouse clicks and let pending events finish before they
// look. Several tests go through a sequence in which each step starts from the state the previous
// one left, so their steps cannot be reordered. One test instead writes a complete StockFilters to
// the panel and reads it back. The closing checks on messages and errors make sure that the valid
// steps raised no warning.
class PanelBehaviourTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        showWindow();
    }
};

TEST_F(PanelBehaviourTest, LeavingTheCompanyReplacesTheWarehouseAndSetsTheLotPanel)
{
    // Taken before anything changes, as the reference for both the shorter window and its return
    // to full height.
    const int tall = window->height();
    // A valid warehouse other than the default, so that its replacement by the company's rule can
    // be seen.
    enter(window->Edt_Almoxarifado, QStringLiteral("20"));
    ASSERT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("Filial"));

    enter(window->edt_empresa, QStringLiteral("2"));
    EXPECT_EQ(window->Label4->text(), QString::fromUtf8("açougue são joão ltda"));
    EXPECT_EQ(window->Edt_Almoxarifado->text(), QStringLiteral("0")) << "company 2 has no default warehouse";
    EXPECT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("<Todos>"));
    EXPECT_FALSE(window->pnlLote->isVisible());
    EXPECT_LT(window->height(), tall) << "the window shortens by the lot panel";

    // Written while the lot panel is hidden, to show below that hiding and showing it does not
    // clear the list.
    window->memoLoteAbate->setPlainText(QStringLiteral("7001"));
    enter(window->edt_empresa, QStringLiteral("0")); // every company: the current one's rules
    // Warehouse 10 comes from the current company's default, although the field itself says 0.
    EXPECT_EQ(window->Edt_Almoxarifado->text(), QStringLiteral("10"));
    EXPECT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("Central"));
    EXPECT_TRUE(window->pnlLote->isVisible());
    EXPECT_EQ(window->height(), tall);
    EXPECT_EQ(window->memoLoteAbate->toPlainText(), QStringLiteral("7001")) << "hidden lines stay";
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The panel's table of bindings: each field lands in its own control and
// comes back from it, none left out and none crossed with another.
TEST_F(PanelBehaviourTest, EveryFieldWrittenToThePanelReadsBackAsItWas)
{
    // Codes and captions differ between neighbouring fields, so two crossed bindings would show.
    // The captions are invented and match no database text; they come back unchanged only because
    // setFilters() writes them as given and does not look them up.
    StockFilters f;
    f.edt_empresa = QStringLiteral("2");
    f.Label4 = QStringLiteral("empresa 2");
    f.Edt_Almoxarifado = QStringLiteral("20");
    f.lbl_AlmoxarifadoDescricao = QStringLiteral("almoxarifado 20");
    f.edLinha = QStringLiteral("3");
    f.lblLinha = QStringLiteral("linha 3");
    f.edCamara = QStringLiteral("101");
    f.lblCamara = QStringLiteral("camara 101");
    f.edContrato = QStringLiteral("-1");
    f.lblContrato = QStringLiteral("sem contrato");
    f.edtConservacao = QStringLiteral("4");
    f.txtConservacao = QStringLiteral("conservacao 4");
    f.EdtProduto = QStringLiteral("1001");
    f.Label8 = QStringLiteral("produto 1001");
    f.ckbMixProduto = true;
    f.edtMixProduto = QStringLiteral("5");
    f.txtMixProduto = QStringLiteral("mix 5");
    f.MemoSIF = QStringLiteral("10\n20");
    // Alternating values reveal a swap of neighbouring boxes, and with two boxes on the rule
    // against an empty selection does not step in.
    f.chkTendal = false;
    f.chkDesossa = true;
    f.chkMiudos = false;
    f.chkSubProduto = true;
    // The three date options are on and their five dates are all different, so neither a cleared
    // nor a swapped date can go unnoticed.
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 3, 1);
    f.Chk_Periodo = true;
    f.DT_Inicial = QDate(2026, 3, 2);
    f.DT_Final = QDate(2026, 3, 9);
    f.chk_dataEmbalagem = true;
    f.DT_EmbalagemInicio = QDate(2026, 3, 3);
    f.DT_EmbalagemFim = QDate(2026, 3, 8);
    f.EdtDiasEstoqueIni = QStringLiteral("7");
    f.EdtDiasEstoqueFim = QStringLiteral("70");
    f.edtEspecieMovimento = QStringLiteral("EA");
    f.memoLoteAbate = QStringLiteral("7001");
    f.chkListarSomenteCaixasDisponivel = true;
    f.grpbxProducaoBloqueada = SomenteBloqueadas;
    f.cmbQuebra = Break::CamaraEndereco;
    f.Edt_Endereco = QStringLiteral("12");
    f.Lbl_Endereco = QStringLiteral("endereco 12");
    f.Edt_CamaraRua = QStringLiteral("01");
    f.Edt_CamaraColuna = QStringLiteral("02");
    f.Edt_CamaraNivel = QStringLiteral("03");
    f.Edt_CamaraApto = QStringLiteral("04");
    f.rgTipoRelatorio = Analitico;
    f.rgOrdenacao = OrdemAlfabetica;
    // Choosing the address break by hand clears this mark, but writing filters must keep the
    // combination as given.
    f.chkAgruparEnderecadas = true;
    f.V_Id_EnderecoAlmoxarifado = QStringLiteral("77");
    f.V_CodigoCamara = QStringLiteral("101");

    window->setFilters(f);
    StockFilters back = window->filters();
    // Copied from the result so that the comparison leaves it out; it depends on the chamber and
    // break, not on what was written.
    f.Pnl_EstruturaEnderecoVisible = back.Pnl_EstruturaEnderecoVisible; // the panel's state, not a field
    EXPECT_EQ(back, f);
}

TEST_F(PanelBehaviourTest, MixOptionMakesTheFieldEditableAndClearsIt)
{
    // The starting state, with the option off. Being read-only, the field drops typed text, so the
    // option must be clicked before enter() can have an effect.
    EXPECT_TRUE(window->edtMixProduto->isReadOnly());
    EXPECT_FALSE(window->btnMixProduto->isEnabled());
    EXPECT_FALSE(window->txtMixProduto->isVisible());

    QTest::mouseClick(window->ckbMixProduto, Qt::LeftButton);
    settle();
    EXPECT_FALSE(window->edtMixProduto->isReadOnly());
    EXPECT_TRUE(window->btnMixProduto->isEnabled());
    EXPECT_TRUE(window->txtMixProduto->isVisible());
    enter(window->edtMixProduto, QStringLiteral("1"));
    EXPECT_EQ(window->txtMixProduto->text(), QStringLiteral("Churrasco"));

    // Switching the option off must also remove the code and description, or a mix that no longer
    // applies would remain on the panel.
    QTest::mouseClick(window->ckbMixProduto, Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->edtMixProduto->isReadOnly());
    EXPECT_TRUE(window->edtMixProduto->text().isEmpty());
    EXPECT_TRUE(window->txtMixProduto->text().isEmpty());
    EXPECT_FALSE(window->btnMixProduto->isEnabled());
}

TEST_F(PanelBehaviourTest, ClassBoxesAreNeverAllOff)
{
    auto clickBox = [&](QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton);
        settle();
    };
    // The boxes start checked, so three clicks leave only SubProduto on.
    clickBox(window->chkTendal);
    clickBox(window->chkDesossa);
    clickBox(window->chkMiudos);
    EXPECT_TRUE(window->chkSubProduto->isChecked());
    // Unchecking the last box is allowed, but another takes its place: SubProduto off brings
    // Tendal on.
    clickBox(window->chkSubProduto); // the last one: Tendal comes back
    EXPECT_TRUE(window->chkTendal->isChecked());
    EXPECT_FALSE(window->chkSubProduto->isChecked());
    // Tendal cannot replace itself, so the next box, Desossa, comes on. In both cases exactly the
    // box that was clicked ends up off.
    clickBox(window->chkTendal); // and after Tendal, Desossa
    EXPECT_TRUE(window->chkDesossa->isChecked());
    EXPECT_FALSE(window->chkTendal->isChecked());
}

TEST_F(PanelBehaviourTest, DateOptionsEnableTheirDatesAndOnlyTheBaseDateIsCleared)
{
    // The options start off, so one click on each enables its dates, and the second loop switches
    // them off again.
    for (QCheckBox* box : {window->ckbDataBase, window->Chk_Periodo, window->chk_dataEmbalagem})
        QTest::mouseClick(box, Qt::LeftButton);
    settle();
    ASSERT_TRUE(window->edtDataBase->isEnabled());
    ASSERT_TRUE(window->DT_Inicial->isEnabled() && window->DT_Final->isEnabled());
    ASSERT_TRUE(window->DT_EmbalagemInicio->isEnabled() && window->DT_EmbalagemFim->isEnabled());
    // Digits are typed as day, month, year: "01032026" becomes 1 March 2026. One date is typed in
    // each group, and DT_Final is left untouched for the last check.
    type(window->edtDataBase, QStringLiteral("01032026"));
    type(window->DT_Inicial, QStringLiteral("02032026"));
    type(window->DT_EmbalagemFim, QStringLiteral("03032026"));
    EXPECT_EQ(window->filters().edtDataBase, QDate(2026, 3, 1));
    EXPECT_EQ(window->filters().DT_Inicial, QDate(2026, 3, 2));

    for (QCheckBox* box : {window->ckbDataBase, window->Chk_Periodo, window->chk_dataEmbalagem})
        QTest::mouseClick(box, Qt::LeftButton);
    settle();
    EXPECT_FALSE(window->edtDataBase->isEnabled());
    EXPECT_FALSE(window->DT_Inicial->isEnabled());
    EXPECT_FALSE(window->DT_EmbalagemFim->isEnabled());
    // Read after the options are off. The base date is now empty, while the other two groups keep
    // their dates although the fields are disabled, so a reader of the filters must look at the
    // option as well as the date.
    const StockFilters f = window->filters();
    EXPECT_FALSE(f.edtDataBase.has_value());
    EXPECT_EQ(f.DT_Inicial, QDate(2026, 3, 2));
    EXPECT_EQ(f.DT_EmbalagemFim, QDate(2026, 3, 3));
    EXPECT_FALSE(f.DT_Final.has_value()) << "a date not typed in full stays empty";
}

TEST_F(PanelBehaviourTest, AddressPanelFollowsTheBreakAndTheChamberStructure)
{
    // Entered and left before the break is chosen, so the chamber's structure is known when the
    // address panel appears.
    enter(window->edCamara, QStringLiteral("101")); // structured
    chooseBreak(Break::CamaraEndereco);
    EXPECT_TRUE(window->Pnl_CamaraEndereco->isVisible());
    EXPECT_TRUE(window->Pnl_EstruturaEndereco->isVisible());
    EXPECT_FALSE(window->Pnl_Endereco->isVisible());
    // Filled only so that the change to a chamber without structure has something to clear.
    enter(window->Edt_CamaraRua, QStringLiteral("01"));
    enter(window->Edt_CamaraApto, QStringLiteral("04"));

    enter(window->edCamara, QStringLiteral("102")); // no structure: the parts go
    EXPECT_TRUE(window->Pnl_Endereco->isVisible());
    EXPECT_FALSE(window->Pnl_EstruturaEndereco->isVisible());
    EXPECT_TRUE(window->Edt_CamaraRua->text().isEmpty());
    EXPECT_TRUE(window->Edt_CamaraApto->text().isEmpty());

    // The address is looked up within chamber 102, and its id is kept beside the code.
    enter(window->Edt_Endereco, QStringLiteral("2001"));
    EXPECT_EQ(window->Lbl_Endereco->text(), QStringLiteral("Porta 1"));
    EXPECT_EQ(window->V_Id_EnderecoAlmoxarifado, QStringLiteral("3"));
    // Leaving the chamber field is not enough to reset the address; the code must differ from the
    // previous one.
    enter(window->edCamara, QStringLiteral("102")); // unchanged: the typed address stays
    EXPECT_EQ(window->Edt_Endereco->text(), QStringLiteral("2001"));
    // From 102 to 0 is a real change. An address belongs to one chamber, so 2001 may not stay.
    enter(window->edCamara, QStringLiteral("0")); // another chamber: the address goes back to 0
    EXPECT_EQ(window->Edt_Endereco->text(), QStringLiteral("0"));
    EXPECT_EQ(window->Lbl_Endereco->text(), QStringLiteral("<Todos>"));

    chooseBreak(Break::Camara);
    EXPECT_FALSE(window->Pnl_CamaraEndereco->isVisible());
    EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PanelBehaviourTest, GroupingAddressedLabelsNeedsAnalyticOutsideTheAddressBreak)
{
    QTest::mouseClick(window->rgTipoRelatorio->item(Analitico), Qt::LeftButton);
    settle();
    ASSERT_TRUE(window->chkAgruparEnderecadas->isEnabled());
    // Set directly, since what matters is how the later changes treat an existing mark.
    window->chkAgruparEnderecadas->setChecked(true);

    // The synthetic type only disables the box, so the mark is there again when the user returns
    // to the analytic type.
    QTest::mouseClick(window->rgTipoRelatorio->item(Sintetico), Qt::LeftButton);
    settle();
    EXPECT_FALSE(window->chkAgruparEnderecadas->isEnabled());
    EXPECT_TRUE(window->chkAgruparEnderecadas->isChecked()) << "the report type keeps the check mark";

    // Back to analytic first, so that the box being disabled next can only be due to the address
    // break.
    QTest::mouseClick(window->rgTipoRelatorio->item(Analitico), Qt::LeftButton);
    chooseBreak(Break::CamaraEndereco);
    EXPECT_FALSE(window->chkAgruparEnderecadas->isEnabled());
    EXPECT_FALSE(window->chkAgruparEnderecadas->isChecked()) << "the address break clears it";
    chooseBreak(Break::Linha);
    // Leaving the address break enables the box again, as the type is still analytic; the mark
    // cleared by that break is not claimed to return.
    EXPECT_TRUE(window->chkAgruparEnderecadas->isEnabled());
}

TEST_F(PanelBehaviourTest, EnterMovesOnExceptInTheSifListAndEscCloses)
{
    // Return acts like Tab in a plain field: the focus goes from the line to the chamber.
    window->edLinha->setFocus();
    settle();
    QTest::keyClick(window->edLinha, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), window->edCamara);

    type(window->MemoSIF, QStringLiteral("1234"));
    // In the SIF list Return starts a new line, as one number is typed per line; the second number
    // lands there.
    QTest::keyClick(window->MemoSIF, Qt::Key_Return);
    QTest::keyClicks(window->MemoSIF, QStringLiteral("4321"));
    EXPECT_EQ(window->MemoSIF->toPlainText(), QStringLiteral("1234\n4321"));

    // The other two lists also hold several lines but gain them from their lookups, so Return must
    // leave the text without a line break and move the focus on.
    for (ListMemo* memo : {window->edtEspecieMovimento, window->memoLoteAbate}) {
        type(memo, QStringLiteral("PRD"));
        QTest::keyClick(memo, Qt::Key_Return);
        settle();
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("PRD")) << memo->objectName().toStdString();
        EXPECT_NE(QApplication::focusWidget(), memo) << memo->objectName().toStdString();
    }

    // Sent to whichever control has the focus after the loop, since Esc must close the window from
    // there and not only from the form itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
