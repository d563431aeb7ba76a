// The EST03 panel's exit rules and the operations they share: resolving a
// warehouse, the company's default warehouse, the slaughter-lot panel and
// the chamber-and-address panel.
#include "reports/stock/StockWindow.h"

#include "module/data/QueryHelpers.h"
#include "platform/ui/SilentAbort.h"
#include "reports/stock/LookupDialogs.h"
#include "reports/stock/LookupStatements.h"

namespace stock {

namespace {

// Shown beside a filter whose code is 0, meaning no restriction. The two differ only in
// grammatical gender.
const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

// Reads one column of the row whose key equals code, as text for the label beside a field.
QString described(const char* table, const char* column, const char* key, const QVariant& code)
{
    return module::ValorCampo(QLatin1String(table), QLatin1String(column), QLatin1String(key), {}, code).toText();
}

} // namespace

// Returns the text after the correction, so callers can test or convert it at once. With
// minusAlone a lone minus, the start of a code such as -1, also becomes 0, while -1 itself is
// kept.
QString TF_REstoqueGeral::zeroWhenEmpty(QLineEdit* field, bool minusAlone)
{
    const QString text = field->text();
    if (text.isEmpty() || (minusAlone && text == QLatin1String("-")))
        field->setText(QStringLiteral("0"));
    return field->text();
}

void TF_REstoqueGeral::edt_empresaExit()
{
    if (zeroWhenEmpty(edt_empresa) != QLatin1String("0")) {
        const qint64 empresa = requireInteger(edt_empresa->text());
        Label4->setText(described("VORNA_FIS.Empresa", "Razao_Social", "Codigo_empresa", empresa));
        ConfiguraPainelLote(double(empresa));
    } else {
        Label4->setText(kTodas);
        // With all companies chosen the lot panel still needs one company's parameters, so it
        // takes the current one's.
        ConfiguraPainelLote(module::EmpresaAtual());
    }
    // Runs on each exit, so leaving the company field replaces the warehouse entered before with
    // the default one.
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
}

void TF_REstoqueGeral::Edt_AlmoxarifadoExit()
{
    zeroWhenEmpty(Edt_Almoxarifado);
    // The field holds at least 0 by now, and the search runs without a dialog: a typed code is
    // checked, not chosen from a list.
    PesquisaAlmoxarifado(requireInteger(edt_empresa->text()), Edt_Almoxarifado->text(), false);
}

void TF_REstoqueGeral::edLinhaExit()
{
    if (zeroWhenEmpty(edLinha) != QLatin1String("0"))
        lblLinha->setText(described("VORNA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", edLinha->text()));
    else
        lblLinha->setText(kTodas);
}

void TF_REstoqueGeral::edCamaraExit()
{
    // Two values are not looked up: -1 asks for stock without a chamber and 0 for all chambers. A
    // lone minus is turned into 0 first, so the conversion does not meet it.
    const qint64 camara = requireInteger(zeroWhenEmpty(edCamara, true));
    if (camara == -1)
        lblCamara->setText(QString::fromUtf8("<Sem Câmara>"));
    else if (camara == 0)
        lblCamara->setText(kTodas);
    else
        lblCamara->setText(described("VORNA_MAT.CAMARA", "DESCRICAO", "CODIGO_CAMARA", camara));
    // The address panel depends on the chamber only under this break. It reads edCamara again, so
    // this must follow the correction of that field above.
    if (cmbQuebra->currentIndex() == breakIndex(Break::CamaraEndereco))
        ConfiguraPainelEndereco(true);
}

void TF_REstoqueGeral::edContratoExit()
{
    // Works as the chamber field does: -1 selects stock without a contract, 0 all contracts, and
    // other values are looked up by order id.
    const qint64 contrato = requireInteger(zeroWhenEmpty(edContrato, true));
    if (contrato == -1)
        lblContrato->setText(QStringLiteral(" <Sem Contrato>"));
    else if (contrato == 0)
        lblContrato->setText(kTodos);
    else
        lblContrato->setText(described("VORNA_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", contrato));
}

void TF_REstoqueGeral::edtConservacaoExit()
{
    const qint64 tipo = requireInteger(zeroWhenEmpty(edtConservacao));
    if (tipo != 0)
        txtConservacao->setText(
            described("VORNA_VEN.TIPO_CONSERVACAO", "DESCRICAO", "ID_TIPO_CONSERVACAO", tipo));
    else
        txtConservacao->setText(kTodos);
}

// Accepts a product only if it fits the line and conservation type now entered, so those two
// fields decide whether the same code passes.
void TF_REstoqueGeral::EdtProdutoExit()
{
    if (zeroWhenEmpty(EdtProduto) == QLatin1String("0")) {
        Label8->setText(kTodos);
        return;
    }
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral("select p.descricao\n"
                             "  from vorna_ven.produto p, vorna_ven.linha l\n"
                             " where l.sequencial_linha = p.sequencial_linha\n"
                             "   and l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha)\n"
                             "   and p.id_tipo_conservacao = decode(:id_tipo_conservacao,0,id_tipo_conservacao,"
                             ":id_tipo_conservacao)\n"
                             "   and p.codigo_produto  = :codigo_produto"));
    q.setFloat(QStringLiteral("codigo_produto"), double(requireInteger(EdtProduto->text())));
    q.setFloat(QStringLiteral("codigo_linha"), double(requireInteger(edLinha->text())));
    q.setFloat(QStringLiteral("id_tipo_conservacao"), double(requireInteger(edtConservacao->text())));
    q.open();
    if (!q.eof()) {
        Label8->setText(q.field(0).asString());
        return;
    }
    // The field goes back to all products before the message appears, so the refused code is not
    // left as a filter. Label8 keeps its earlier text on this path.
    EdtProduto->setText(QStringLiteral("0"));
    mensagem(ui::MessageType::Warning,
             QString::fromUtf8("Produto não encontrado para esta linha ou não cadastrado no sistema!"));
    EdtProduto->setFocus();
    ui::abortSilently();
}

void TF_REstoqueGeral::edtMixProdutoExit()
{
    // The mix code counts only while its box is ticked; otherwise the field is left unchecked as
    // it stands.
    if (!ckbMixProduto->isChecked())
        return;
    // An empty field is valid here and is not turned into 0; only the description is cleared.
    if (edtMixProduto->text().isEmpty()) {
        txtMixProduto->clear();
        return;
    }
    const db::Value mix = module::ValorCampo(QStringLiteral("VORNA_VEN.PRODUTO_MIX"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("ID_PRODUTO_MIX"), {},
                                             requireInteger(edtMixProduto->text()));
    // A null description is treated as not found, so a mix registered without one is refused too.
    if (!mix.isNull()) {
        txtMixProduto->setText(mix.toText());
        return;
    }
    edtMixProduto->clear();
    txtMixProduto->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Mix de Produto não encontrado ou não cadastrado no sistema!"));
    ui::abortSilently();
}

void TF_REstoqueGeral::EdtDiasEstoqueIniExit() { zeroWhenEmpty(EdtDiasEstoqueIni); }
void TF_REstoqueGeral::EdtDiasEstoqueFimExit() { zeroWhenEmpty(EdtDiasEstoqueFim); }

void TF_REstoqueGeral::Edt_EnderecoExit()
{
    // Uses the lenient conversion, so text that gives 0 switches the filter off and the field is
    // rewritten as 0.
    const qint64 endereco = lookups::numberOr0(Edt_Endereco->text());
    if (endereco == 0) {
        // The address filter is off with the field at 0; the last id may stay.
        Edt_Endereco->setText(QStringLiteral("0"));
        Lbl_Endereco->setText(kTodos);
        return;
    }
    db::Query q(QStringLiteral("Data_Base"));
    // Looks the typed number up in busca, within the chamber and warehouse entered. Either of
    // those at 0 or null lifts its condition: with chamber 0 and warehouse 12, an address in any
    // chamber of warehouse 12 matches.
    q.setText(QStringLiteral(
        "select e.busca, e.descricao, e.id_endereco_almoxarifado\n"
        "  from vorna_mat.camara c\n"
        " inner join vorna_mat.endereco_almoxarifado e on c.id_camara = e.id_camara\n"
        " where c.codigo_camara       = decode(nvl(:codigo_camara,0),0,c.codigo_camara,:codigo_camara)\n"
        "   and e.codigo_almoxarifado = decode(nvl(:codigo_almoxarifado,0),0,e.codigo_almoxarifado,"
        ":codigo_almoxarifado)\n"
        "   and e.busca               = :codigo_endereco"));
    q.setInteger(QStringLiteral("codigo_camara"), lookups::numberOr0(edCamara->text()));
    q.setInteger(QStringLiteral("codigo_almoxarifado"), lookups::numberOr0(Edt_Almoxarifado->text()));
    q.setInteger(QStringLiteral("codigo_endereco"), endereco);
    q.open();
    if (!q.eof()) {
        // What is kept is the address's own id, the third column, not the number the user typed.
        // The field indexes follow the order of the select list.
        V_Id_EnderecoAlmoxarifado = q.field(2).asString();
        Lbl_Endereco->setText(q.field(1).asString());
        return;
    }
    // Clears the id of an earlier address, so it cannot stand for the number just refused. The
    // typed number stays in the field for correction.
    V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    Lbl_Endereco->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Endereço inválido ou não cadastrado."));
    Edt_Endereco->setFocus();
    ui::abortSilently();
}

// Serves both ways of choosing a warehouse. With comDialogo the user picks from a list and
// almoxarifado is ignored; without it, the given code is checked. Either way a code other than 0
// is confirmed by the query below before the field and label are filled.
void TF_REstoqueGeral::PesquisaAlmoxarifado(qint64 empresa, const QString& almoxarifado, bool comDialogo)
{
    QString code = almoxarifado.trimmed();
    // A typed 0 means all warehouses and needs no query. With the dialog, 0 is only the starting
    // value and must not end the search.
    if (code == QLatin1String("0") && !comDialogo) {
        lbl_AlmoxarifadoDescricao->setText(kTodos);
        return;
    }
    const QString sql = lookups::almoxarifado(empresa);
    if (comDialogo) {
        const std::optional<QStringList> chosen = lookups::chooseFiltered(sql);
        // A cancelled dialog or an empty choice counts as 0, so it resets the filter to all
        // warehouses and does not keep the previous one.
        code = chosen && !chosen->isEmpty() ? chosen->first() : QStringLiteral("0");
    }
    if (code == QLatin1String("0")) {
        lbl_AlmoxarifadoDescricao->setText(kTodos);
        Edt_Almoxarifado->setText(QStringLiteral("0"));
        return;
    }
    db::Query q(QStringLiteral("Data_Base"));
    // Wraps the statement that also feeds the dialog, so a typed code is valid exactly when that
    // list for the company contains it. Its first column must be the code, under this heading, and
    // its second the description.
    q.setText(QStringLiteral(" SELECT T.* FROM ( ") + sql + QString::fromUtf8(" ) T\n WHERE T.\"Código\" = :codigo_almoxarifado"));
    q.setString(QStringLiteral("codigo_almoxarifado"), code);
    q.open();
    if (!q.eof()) {
        lbl_AlmoxarifadoDescricao->setText(q.field(1).asString());
        Edt_Almoxarifado->setText(q.field(0).asString());
        return;
    }
    // The refused code stays in the field, which gets the focus back; only the description is
    // removed.
    lbl_AlmoxarifadoDescricao->clear();
    mensagem(ui::MessageType::Warning, QString::fromUtf8("Almoxarifado não localizado!"),
             QString::fromUtf8("..:: Atenção ::.."));
    Edt_Almoxarifado->setFocus();
    ui::abortSilently();
}

void TF_REstoqueGeral::CarregaAlmoxarifadoPadrao(const QString& empresa)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral("select p.almoxarifado_padrao\n"
                             "  from vorna_ven.parametros p\n"
                             " where p.codigo_empresa = :codigo_empresa"));
    // Company 0 has no single default warehouse, so the current company's parameters are read.
    const qint64 code = empresa.trimmed() == QLatin1String("0") ? module::EmpresaAtual() : requireInteger(empresa);
    q.setFloat(QStringLiteral("codigo_empresa"), double(code));
    q.open();
    // A company without a parameter row gets 0, all warehouses.
    Edt_Almoxarifado->setText(q.eof() ? QStringLiteral("0") : QString::number(q.field(0).value().toInteger()));
    // Passes the company as entered, so with 0 the default found for the current company is
    // checked against the list for company 0. It also fills in the description.
    PesquisaAlmoxarifado(requireInteger(empresa), Edt_Almoxarifado->text(), false);
}

// A chamber has a structure when at least one of its five parts, from chamber to apto, has both a
// position and a size. A posicao_rua without a tamanho_rua does not count.
bool TF_REstoqueGeral::CamaraPossuiEstrutura(double camara)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setText(QStringLiteral("select id_camara\n"
                             "  from vorna_mat.camara\n"
                             " where ((posicao_camara is not null and tamanho_camara is not null)\n"
                             "     or (posicao_rua is not null and tamanho_rua is not null)\n"
                             "     or (posicao_coluna is not null and tamanho_coluna is not null)\n"
                             "     or (posicao_nivel is not null and tamanho_nivel is not null)\n"
                             "     or (posicao_apto is not null and tamanho_apto is not null))\n"
                             "   and codigo_camara = :codigo_camara"));
    q.setFloat(QStringLiteral("codigo_camara"), camara);
    q.open();
    return !q.eof();
}

void TF_REstoqueGeral::ConfiguraPainelLote(double empresa)
{
    // Closed first so that the query runs again with the new company's parameter.
    Q_Parametros.close();
    Q_Parametros.setFloat(QStringLiteral("codigo_empresa"), empresa);
    Q_Parametros.open();
    // Emptied before reading, so a company without a row, or with a null value, does not inherit
    // the previous company's setting. Empty stays distinct from a stored 0.
    facts_.imprimeLoteAbateTesteira.reset();
    if (!Q_Parametros.eof() && !Q_Parametros.field(0).value().isNull())
        facts_.imprimeLoteAbateTesteira = int(Q_Parametros.field(0).value().toInteger());
    applyPanelState();
}

// Brings the address fields in line with the chamber entered, then applies the panel state from
// the updated facts.
void TF_REstoqueGeral::ConfiguraPainelEndereco(bool mostra)
{
    if (mostra) {
        facts_.camaraPossuiEstrutura = CamaraPossuiEstrutura(double(lookups::numberOr0(edCamara->text())));
        // A structured chamber drops the single address on every call and leaves the rua, coluna,
        // nivel and apto fields as they are.
        if (facts_.camaraPossuiEstrutura) {
            Edt_Endereco->setText(QStringLiteral("0"));
            Lbl_Endereco->setText(kTodos);
        } else {
            // An address entered earlier survives only while the chamber is the same: going from
            // chamber 3 to 3 keeps it, from 3 to 4 resets it.
            if (V_CodigoCamara != edCamara->text()) {
                Edt_Endereco->setText(QStringLiteral("0"));
                Lbl_Endereco->setText(kTodos);
            }
            // These parts have no meaning in a chamber without a structure, so old entries must
            // not remain.
            Edt_CamaraRua->clear();
            Edt_CamaraColuna->clear();
            Edt_CamaraNivel->clear();
            Edt_CamaraApto->clear();
        }
        // Updated after the comparison above, which needs the chamber of the previous call.
        V_CodigoCamara = edCamara->text();
    } else {
        Edt_Endereco->setText(QStringLiteral("0"));
        // With the field at 0 this takes the early way out: it sets the label and runs no query.
        Edt_EnderecoExit();
    }
    applyPanelState();
    // Tested after applyPanelState(), so it sees the box's new state; a box the user cannot reach
    // must not stay ticked.
    if (!chkAgruparEnderecadas->isEnabled())
        chkAgruparEnderecadas->setChecked(false);
}

} // namespace stock
