// The EST03 panel's lookup buttons (and F3 in their fields).
#include "reports/stock/window/StockWindow.h"

#include "module/data/QueryHelpers.h"
#include "reports/stock/window/LookupDialogs.h"
#include "reports/stock/core/LookupStatements.h"

namespace stock {

using namespace lookups;

// Setting the text from code does not make the field lose focus, so the exit rule is called here;
// without it the description and the dependent fields would still belong to the old code.
void TF_REstoqueGeral::takeChoice(QLineEdit* field, const std::optional<QString>& code,
                                  void (TF_REstoqueGeral::*exit)())
{
    if (!code)
        return; // cancelled: nothing changes
    field->setText(*code);
    (this->*exit)();
}

void TF_REstoqueGeral::btn_empresaClick()
{
    takeChoice(edt_empresa, chooseOne(empresa(), kIniciado), &TF_REstoqueGeral::edt_empresaExit);
}

void TF_REstoqueGeral::b_almoxarifadoClick()
{
    // Bypasses takeChoice because PesquisaAlmoxarifado opens the dialog, fills the field and sets
    // the label itself.
    PesquisaAlmoxarifado(numberOr0(edt_empresa->text()), Edt_Almoxarifado->text(), true);
}

void TF_REstoqueGeral::b_LinhaClick()
{
    edLinha->setFocus();
    takeChoice(edLinha, chooseOne(linha(), kIniciado), &TF_REstoqueGeral::edLinhaExit);
}

void TF_REstoqueGeral::b_CamaraClick()
{
    edCamara->setFocus();
    takeChoice(edCamara, chooseOne(camara(), kIniciado), &TF_REstoqueGeral::edCamaraExit);
}

void TF_REstoqueGeral::b_ContratoClick()
{
    edContrato->setFocus();
    takeChoice(edContrato, chooseOne(contrato(numberOr0(edt_empresa->text())), kIniciado),
               &TF_REstoqueGeral::edContratoExit);
}

void TF_REstoqueGeral::btnConservacaoClick()
{
    edtConservacao->setFocus();
    takeChoice(edtConservacao, chooseOne(conservacao(), kContendo), &TF_REstoqueGeral::edtConservacaoExit);
}

void TF_REstoqueGeral::SpeedButton1Click()
{
    // Uses the same line and conservation type that EdtProdutoExit checks against, so the list and
    // the rule agree on which products fit.
    const QString sql = produto(numberOr0(edLinha->text()), numberOr0(edtConservacao->text()));
    takeChoice(EdtProduto, chooseOne(sql, kIniciado), &TF_REstoqueGeral::EdtProdutoExit);
}

void TF_REstoqueGeral::btnMixProdutoClick()
{
    // The exit rule fills in the description only while ckbMixProduto is ticked.
    takeChoice(edtMixProduto, chooseOne(mixProduto(), kIniciado), &TF_REstoqueGeral::edtMixProdutoExit);
}

void TF_REstoqueGeral::SpB_EnderecoClick()
{
    Edt_Endereco->setFocus();
    // The list is narrowed to the panel's warehouse and chamber. The first column of the chosen
    // row is the address number, which the exit rule then resolves to its id.
    const auto chosen = chooseFiltered(endereco(numberOr0(Edt_Almoxarifado->text()), numberOr0(edCamara->text())));
    if (!chosen || chosen->isEmpty())
        return;
    Edt_Endereco->setText(chosen->first());
    Edt_EnderecoExit();
}

void TF_REstoqueGeral::btnLoteAbateClick()
{
    memoLoteAbate->setFocus();
    // In the panel 0 means all companies, but the lots are listed for a single one, so the current
    // company stands in.
    qint64 company = numberOr0(edt_empresa->text());
    if (company == 0)
        company = module::EmpresaAtual();
    // Chosen lots are added to those already in the field, so several lookups build up one list;
    // cancelling leaves it as it was.
    if (const auto chosen = chooseSeveral(loteAbate(company)))
        memoLoteAbate->appendLines(*chosen);
}

void TF_REstoqueGeral::btnEspecieMovimentoClick()
{
    // A disabled button takes no clicks, but F3 in the field can also lead here, so the state is
    // checked again.
    if (!btnEspecieMovimento->isEnabled())
        return;
    edtEspecieMovimento->setFocus();
    if (const auto chosen = chooseSeveral(especieMovimento()))
        edtEspecieMovimento->appendLines(*chosen);
}

} // namespace stock
