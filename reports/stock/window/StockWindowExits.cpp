// The EST03 panel's exit rules and the operations they share: resolving a
// warehouse, the company's default warehouse, the slaughter-lot panel and
// the chamber-and-address panel.
#include "reports/stock/window/StockWindow.h"

#include "module/data/QueryHelpers.h"
#include "platform/ui/SilentAbort.h"
#include "reports/stock/core/CodeResolver.h"
#include "reports/stock/core/FieldText.h"
#include "reports/stock/core/LookupStatements.h"
#include "reports/stock/window/LookupDialogs.h"
#include "reports/stock/window/PanelTexts.h"

#include "platform/ui/TranslationTable.h"

namespace stock {

namespace {

// Shown beside a code field that stands at 0, meaning no restriction: kTodas for company, line and
// chamber, kTodos for the other fields.
const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

} // namespace

void TF_REstoqueGeral::describe(QLabel* label, const QString& printed)
{
    showDescription(*label, printed, siLang_F_Print_Form5->language());
}

// Writes the 0 back into the field, so the panel never keeps a blank code, and returns the text
// after that change. minusAlone serves the fields where -1 is a valid code: a lone "-", a -1 left
// half typed, then counts as empty too.
QString TF_REstoqueGeral::zeroWhenEmpty(QLineEdit* field, bool minusAlone)
{
    const QString text = field->text();
    if (text.isEmpty() || (minusAlone && text == QLatin1String("-")))
        field->setText(QStringLiteral("0"));
    return field->text();
}

// Changing the company has two further effects: the slaughter-lot panel is set up again and the
// warehouse field is overwritten with the company's default. Code that fills several fields must
// therefore run this rule first and write its own warehouse afterwards, as openFilters does. With
// company 0 the lot panel follows the current company.
void TF_REstoqueGeral::edt_empresaExit()
{
    if (zeroWhenEmpty(edt_empresa) != QLatin1String("0")) {
        const qint64 empresa = integerOf(edt_empresa->text());
        Label4->setText(resolver().empresa(empresa));
        ConfiguraPainelLote(double(empresa));
    } else {
        describe(Label4, kTodas);
        ConfiguraPainelLote(module::EmpresaAtual());
    }
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
}

void TF_REstoqueGeral::Edt_AlmoxarifadoExit()
{
    zeroWhenEmpty(Edt_Almoxarifado);
    PesquisaAlmoxarifado(integerOf(edt_empresa->text()), Edt_Almoxarifado->text(), false);
}

void TF_REstoqueGeral::edLinhaExit()
{
    if (zeroWhenEmpty(edLinha) != QLatin1String("0"))
        lblLinha->setText(resolver().linha(edLinha->text()));
    else
        describe(lblLinha, kTodas);
}

void TF_REstoqueGeral::edCamaraExit()
{
    // Three cases: "-1" asks for stock without a chamber, while "", "-" and "0" end as 0 and mean
    // all chambers; any other number is looked up.
    const qint64 camara = integerOf(zeroWhenEmpty(edCamara, true));
    if (camara == -1)
        describe(lblCamara, QString::fromUtf8("<Sem Câmara>"));
    else if (camara == 0)
        describe(lblCamara, kTodas);
    else
        lblCamara->setText(resolver().camara(camara));
    // While the report breaks by chamber and address, the address fields depend on the chamber, so
    // a new chamber has to set that panel up again.
    if (cmbQuebra->currentIndex() == breakIndex(Break::CamaraEndereco))
        ConfiguraPainelEndereco(true);
}

void TF_REstoqueGeral::edContratoExit()
{
    const qint64 contrato = integerOf(zeroWhenEmpty(edContrato, true));
    if (contrato == -1)
        describe(lblContrato, QStringLiteral(" <Sem Contrato>"));
    else if (contrato == 0)
        describe(lblContrato, kTodos);
    else
        lblContrato->setText(resolver().contrato(contrato));
}

void TF_REstoqueGeral::edtConservacaoExit()
{
    const qint64 tipo = integerOf(zeroWhenEmpty(edtConservacao));
    if (tipo != 0)
        txtConservacao->setText(resolver().tipoConservacao(tipo));
    else
        describe(txtConservacao, kTodos);
}

// The code is searched within the line and conservation type now in the panel, so a product that
// exists can still be refused after one of those two has changed.
void TF_REstoqueGeral::EdtProdutoExit()
{
    if (zeroWhenEmpty(EdtProduto) == QLatin1String("0")) {
        describe(Label8, kTodos);
        return;
    }
    if (const auto descricao =
            resolver().produto(integerOf(EdtProduto->text()), integerOf(edLinha->text()), integerOf(edtConservacao->text()))) {
        Label8->setText(*descricao);
        return;
    }
    EdtProduto->setText(QStringLiteral("0"));
    mensagem(ui::MessageType::Warning,
             QString::fromUtf8("Produto não encontrado para esta linha ou não cadastrado no sistema!"));
    EdtProduto->setFocus();
    ui::abortSilently();
}

// Unlike the other code fields, an empty mix stays empty rather than becoming 0, and nothing is
// checked while the mix option is off.
void TF_REstoqueGeral::edtMixProdutoExit()
{
    if (!ckbMixProduto->isChecked())
        return;
    if (edtMixProduto->text().isEmpty()) {
        txtMixProduto->clear();
        return;
    }
    if (const auto mix = resolver().produtoMix(integerOf(edtMixProduto->text()))) {
        txtMixProduto->setText(*mix);
        return;
    }
    edtMixProduto->clear();
    txtMixProduto->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Mix de Produto não encontrado ou não cadastrado no sistema!"));
    ui::abortSilently();
}

void TF_REstoqueGeral::EdtDiasEstoqueIniExit() { zeroWhenEmpty(EdtDiasEstoqueIni); }
void TF_REstoqueGeral::EdtDiasEstoqueFimExit() { zeroWhenEmpty(EdtDiasEstoqueFim); }

// Turns the typed address number into the id kept in V_Id_EnderecoAlmoxarifado, which the report
// reads. The number is looked up together with the panel's chamber and warehouse, so those must be
// filled in before this rule runs.
void TF_REstoqueGeral::Edt_EnderecoExit()
{
    const qint64 endereco = lookups::numberOr0(Edt_Endereco->text());
    if (endereco == 0) {
        // The address filter is off with the field at 0; the last id may stay.
        Edt_Endereco->setText(QStringLiteral("0"));
        describe(Lbl_Endereco, kTodos);
        return;
    }
    if (const auto found =
            resolver().endereco(lookups::numberOr0(edCamara->text()), lookups::numberOr0(Edt_Almoxarifado->text()), endereco)) {
        V_Id_EnderecoAlmoxarifado = found->id;
        Lbl_Endereco->setText(found->descricao);
        return;
    }
    // Drops the id of an earlier address, which would otherwise stay behind a number that was not
    // found. The typed number is left in the field for correction.
    V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    Lbl_Endereco->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Endereço inválido ou não cadastrado."));
    Edt_Endereco->setFocus();
    ui::abortSilently();
}

// Serves both the exit rule and the lookup button. Without the dialog the given code is resolved,
// and "0" returns at once; with it the given code is ignored and the user's choice takes its
// place. A code that is found is written back as the resolver returns it.
void TF_REstoqueGeral::PesquisaAlmoxarifado(qint64 empresa, const QString& almoxarifado, bool comDialogo)
{
    QString code = almoxarifado.trimmed();
    if (code == QLatin1String("0") && !comDialogo) {
        describe(lbl_AlmoxarifadoDescricao, kTodos);
        return;
    }
    const QString sql = lookups::almoxarifado(empresa);
    if (comDialogo) {
        const std::optional<QStringList> chosen = lookups::chooseFiltered(sql);
        // Cancelling counts as choosing 0, so it resets the warehouse to all, whereas takeChoice
        // leaves its field alone.
        code = chosen && !chosen->isEmpty() ? chosen->first() : QStringLiteral("0");
    }
    if (code == QLatin1String("0")) {
        describe(lbl_AlmoxarifadoDescricao, kTodos);
        Edt_Almoxarifado->setText(QStringLiteral("0"));
        return;
    }
    if (const auto found = resolver().almoxarifado(empresa, code)) {
        lbl_AlmoxarifadoDescricao->setText(found->nome);
        Edt_Almoxarifado->setText(found->codigo);
        return;
    }
    lbl_AlmoxarifadoDescricao->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Almoxarifado não localizado!"),
             QString::fromUtf8("..:: Atenção ::.."));
    Edt_Almoxarifado->setFocus();
    ui::abortSilently();
}

void TF_REstoqueGeral::CarregaAlmoxarifadoPadrao(const QString& empresa)
{
    // Company 0 has no default of its own, so the current company's is used; the search below
    // still receives 0. With current company 3 and default warehouse 12, the field gets 12 and is
    // resolved for company 0. Without a default it gets 0, all warehouses.
    const qint64 code = empresa.trimmed() == QLatin1String("0") ? module::EmpresaAtual() : integerOf(empresa);
    Edt_Almoxarifado->setText(QString::number(resolver().almoxarifadoPadrao(code).value_or(0)));
    PesquisaAlmoxarifado(integerOf(empresa), Edt_Almoxarifado->text(), false);
}

bool TF_REstoqueGeral::CamaraPossuiEstrutura(double camara) { return resolver().camaraPossuiEstrutura(qint64(camara)); }

void TF_REstoqueGeral::ConfiguraPainelLote(double empresa)
{
    // The fact must be stored before applyPanelState.
    facts_.imprimeLoteAbateTesteira = resolver().imprimeLoteAbateTesteira(qint64(empresa));
    applyPanelState();
}

// With mostra, a chamber that has a structure always puts the address back to 0; one without keeps
// it as long as the chamber is unchanged, and clears the street, column, level and apartment
// fields. Without mostra the address filter is simply switched off.
void TF_REstoqueGeral::ConfiguraPainelEndereco(bool mostra)
{
    if (mostra) {
        facts_.camaraPossuiEstrutura = CamaraPossuiEstrutura(double(lookups::numberOr0(edCamara->text())));
        if (facts_.camaraPossuiEstrutura) {
            Edt_Endereco->setText(QStringLiteral("0"));
            describe(Lbl_Endereco, kTodos);
        } else {
            // Compares with the chamber of the previous call, so V_CodigoCamara may be updated
            // only afterwards. Going from chamber 5 to 7 resets the address; a second call with 7
            // keeps it.
            if (V_CodigoCamara != edCamara->text()) {
                Edt_Endereco->setText(QStringLiteral("0"));
                describe(Lbl_Endereco, kTodos);
            }
            Edt_CamaraRua->clear();
            Edt_CamaraColuna->clear();
            Edt_CamaraNivel->clear();
            Edt_CamaraApto->clear();
        }
        V_CodigoCamara = edCamara->text();
    } else {
        Edt_Endereco->setText(QStringLiteral("0"));
        // With the field at 0 this only sets the label, so no warning can appear here.
        Edt_EnderecoExit();
    }
    applyPanelState();
    // A disabled box must not keep a tick the user can no longer remove.
    if (!chkAgruparEnderecadas->isEnabled())
        chkAgruparEnderecadas->setChecked(false);
}

} // namespace stock
