// The exit rules of the panel's fields, as a table of what a user types and
// what the field, its description and the messages show after leaving it.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include <QApplication>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

using Field = QLineEdit* StockPanelControls::*;
using Label = QLabel* StockPanelControls::*;

// Types a text into one field of the stock panel, leaves it, and compares what the window then
// shows with a row of expected results. Each row becomes its own test with its own fixture object,
// so nothing typed for one row reaches the next. Fields and labels are held as pointers to
// members, because the rows are built while there is no window; the test applies them to the live
// window. A row may first prepare the window through its function, and messages from that step are
// discarded before typing. The field, the label, the messages and the collected errors are then
// checked in that order.
struct ExitCase {
    const char* name;
    Field field;
    const char* typed;
    const char* text;    // the field after leaving it
    Label label;         // null: no label to check
    const char* caption; // the label after leaving the field
    const char* message; // the message box shown, or ""
    // Checked in both directions: a row that leaves it false fails as soon as one error is
    // collected.
    bool error = false;  // a conversion error reaches the error dialog
    // Runs on the window once it is shown and before the typing, for rules that depend on another
    // control.
    std::function<void(TF_REstoqueGeral&)> before = nullptr;
};

// googletest finds this by argument lookup and prints the row's name in reports; without it the
// row would appear as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitRuleTable : public StockWindowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitRuleTable, LeavingTheField)
{
    const ExitCase& c = GetParam();
    showWindow();
    if (c.before)
        c.before(*window);
    // Preparing the window may already have shown a message; only those from leaving the field may
    // count below.
    prompts.messages.clear();
    QLineEdit* field = (*window).*(c.field);
    enter(field, QString::fromUtf8(c.typed));
    EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    // The caption is compared only when there is a label. An empty caption is therefore a real
    // expectation (a code not found clears its description), while rows that expect a conversion
    // error give a null label.
    if (c.label) {
        EXPECT_EQ(((*window).*(c.label))->text(), QString::fromUtf8(c.caption));
    }
    // An empty text means that no message box is allowed. Otherwise exactly one box with exactly
    // this text must have appeared, so a warning shown twice fails too.
    if (*c.message) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        // A mix that is not found is blanked instead of being held for correction, so its row
        // makes no claim about the focus.
        if (c.field != &StockPanelControls::edtMixProduto) {
            EXPECT_EQ(QApplication::focusWidget(), field) << "the focus goes back to the field";
        }
    } else {
        EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    }
    EXPECT_EQ(!errors.isEmpty(), c.error) << errors.join(u'\n').toStdString();
}

// click() raises the clicked signal as a user's click does, which setChecked() would not. The mix
// field takes input only while this option is on.
const auto mixOn = [](TF_REstoqueGeral& w) {
    w.ckbMixProduto->click();
};
// The chamber is set before the break, so the handler already finds 102 when it runs. The handler
// is called directly instead of relying on a signal from setCurrentIndex(). With this in place
// address 2001 is found, while 1001, which belongs to another chamber, is refused.
const auto addressBreak = [](TF_REstoqueGeral& w) {
    w.edCamara->setText(QStringLiteral("102"));
    w.cmbQuebra->setCurrentIndex(breakIndex(Break::CamaraEndereco));
    w.cmbQuebraChange();
};
// Shared by the three rows whose product is missing or excluded by the line or conservation
// filter. All three put the field back to 0, unlike a missing warehouse, whose code stays as
// typed.
const char* const kProdutoNaoEncontrado = "Produto não encontrado para esta linha ou não cadastrado no sistema!";

using C = StockPanelControls;

INSTANTIATE_TEST_SUITE_P(
    Fields, ExitRuleTable,
    ::testing::Values(
        ExitCase{"CompanyFound", &C::edt_empresa, "1", "1", &C::Label4, "Frigorífico Modelo Ltda.", ""},
        ExitCase{"CompanyNotFound", &C::edt_empresa, "3", "3", &C::Label4, "", ""},
        ExitCase{"CompanyZero", &C::edt_empresa, "0", "0", &C::Label4, "<Todas>", ""},
        ExitCase{"CompanyEmpty", &C::edt_empresa, "", "0", &C::Label4, "<Todas>", ""},
        ExitCase{"CompanyLetters", &C::edt_empresa, "abc", "abc", nullptr, "", "", true},
        ExitCase{"WarehouseFound", &C::Edt_Almoxarifado, "20", "20", &C::lbl_AlmoxarifadoDescricao, "Filial", ""},
        ExitCase{"WarehouseNotFound", &C::Edt_Almoxarifado, "99", "99", &C::lbl_AlmoxarifadoDescricao, "",
                 "Almoxarifado não localizado!"},
        ExitCase{"WarehouseOfAnotherCompany", &C::Edt_Almoxarifado, "20", "20", &C::lbl_AlmoxarifadoDescricao, "",
                 "Almoxarifado não localizado!", false,
                 [](TF_REstoqueGeral& w) { w.edt_empresa->setText(QStringLiteral("1")); }},
        ExitCase{"WarehouseEmpty", &C::Edt_Almoxarifado, "", "0", &C::lbl_AlmoxarifadoDescricao, "<Todos>", ""},
        ExitCase{"WarehouseLetters", &C::Edt_Almoxarifado, "x'1", "x'1", nullptr, "", "", true},
        ExitCase{"LineFound", &C::edLinha, "20", "20", &C::lblLinha, "Miúdos", ""},
        ExitCase{"LineNotFound", &C::edLinha, "99", "99", &C::lblLinha, "", ""},
        ExitCase{"LineEmpty", &C::edLinha, "", "0", &C::lblLinha, "<Todas>", ""},
        ExitCase{"LineMinusDropped", &C::edLinha, "-", "0", &C::lblLinha, "<Todas>", ""},
        ExitCase{"LineLettersDropped", &C::edLinha, "a1b", "1", &C::lblLinha, "", ""},
        ExitCase{"ChamberFound", &C::edCamara, "101", "101", &C::lblCamara, "Resfriados", ""},
        ExitCase{"ChamberNotFound", &C::edCamara, "999", "999", &C::lblCamara, "", ""},
        ExitCase{"ChamberZero", &C::edCamara, "0", "0", &C::lblCamara, "<Todas>", ""},
        ExitCase{"ChamberWithout", &C::edCamara, "-1", "-1", &C::lblCamara, "<Sem Câmara>", ""},
        ExitCase{"ChamberEmpty", &C::edCamara, "", "0", &C::lblCamara, "<Todas>", ""},
        ExitCase{"ChamberMinusAlone", &C::edCamara, "-", "0", &C::lblCamara, "<Todas>", ""},
        ExitCase{"ChamberTrailingMinus", &C::edCamara, "5-", "5-", nullptr, "", "", true},
        ExitCase{"ChamberLettersDropped", &C::edCamara, "ab", "0", &C::lblCamara, "<Todas>", ""},
        ExitCase{"ContractFound", &C::edContrato, "501", "501", &C::lblContrato, "Contrato Filial", ""},
        ExitCase{"ContractNotFound", &C::edContrato, "7", "7", &C::lblContrato, "", ""},
        ExitCase{"ContractWithout", &C::edContrato, "-1", "-1", &C::lblContrato, " <Sem Contrato>", ""},
        ExitCase{"ContractMinusAlone", &C::edContrato, "-", "0", &C::lblContrato, "<Todos>", ""},
        ExitCase{"ContractEmpty", &C::edContrato, "", "0", &C::lblContrato, "<Todos>", ""},
        ExitCase{"ConservationFound", &C::edtConservacao, "2", "2", &C::txtConservacao, "Congelado", ""},
        ExitCase{"ConservationNotFound", &C::edtConservacao, "9", "9", &C::txtConservacao, "", ""},
        ExitCase{"ConservationEmpty", &C::edtConservacao, "", "0", &C::txtConservacao, "<Todos>", ""},
        ExitCase{"ProductFound", &C::EdtProduto, "1001", "1001", &C::Label8, "Picanha Resfriada", ""},
        ExitCase{"ProductOfAnotherLine", &C::EdtProduto, "2001", "0", &C::Label8, "<Todos>", kProdutoNaoEncontrado,
                 false, [](TF_REstoqueGeral& w) { w.edLinha->setText(QStringLiteral("10")); }},
        ExitCase{"ProductOfAnotherConservation", &C::EdtProduto, "1002", "0", &C::Label8, "<Todos>",
                 kProdutoNaoEncontrado, false, [](TF_REstoqueGeral& w) { w.edtConservacao->setText(QStringLiteral("1")); }},
        ExitCase{"ProductNotFound", &C::EdtProduto, "9999", "0", &C::Label8, "<Todos>", kProdutoNaoEncontrado},
        ExitCase{"ProductEmpty", &C::EdtProduto, "", "0", &C::Label8, "<Todos>", ""},
        ExitCase{"ProductLetters", &C::EdtProduto, "KIT-7A", "KIT-7A", nullptr, "", "", true},
        ExitCase{"MixFound", &C::edtMixProduto, "2", "2", &C::txtMixProduto, "Miúdos", "", false, mixOn},
        ExitCase{"MixNotFound", &C::edtMixProduto, "9", "", &C::txtMixProduto, "",
                 "Mix de Produto não encontrado ou não cadastrado no sistema!", false, mixOn},
        ExitCase{"MixEmpty", &C::edtMixProduto, "", "", &C::txtMixProduto, "", "", false, mixOn},
        ExitCase{"MixOffIgnoresTheField", &C::edtMixProduto, "9", "", &C::txtMixProduto, "", ""},
        ExitCase{"StockAgeFromEmpty", &C::EdtDiasEstoqueIni, "", "0", nullptr, "", ""},
        ExitCase{"StockAgeToEmpty", &C::EdtDiasEstoqueFim, "", "0", nullptr, "", ""},
        ExitCase{"StockAgeToLettersDropped", &C::EdtDiasEstoqueFim, "1a2", "12", nullptr, "", ""},
        ExitCase{"AddressFound", &C::Edt_Endereco, "2001", "2001", &C::Lbl_Endereco, "Porta 1", "", false,
                 addressBreak},
        ExitCase{"AddressOfAnotherChamber", &C::Edt_Endereco, "1001", "1001", &C::Lbl_Endereco, "",
                 "Endereço inválido ou não cadastrado.", false, addressBreak},
        ExitCase{"AddressZero", &C::Edt_Endereco, "0", "0", &C::Lbl_Endereco, "<Todos>", "", false, addressBreak},
        ExitCase{"AddressEmpty", &C::Edt_Endereco, "", "0", &C::Lbl_Endereco, "<Todos>", "", false, addressBreak},
        ExitCase{"AddressMinusAlone", &C::Edt_Endereco, "-", "0", &C::Lbl_Endereco, "<Todos>", "", false,
                 addressBreak}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
