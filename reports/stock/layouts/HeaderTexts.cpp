/*
 * Turns the filters and the run state into the ready-made strings the page headers print. Codes,
 * periods and the address are each composed by a small helper, and dates go through one formatting
 * function. Texts are built whether or not their option is switched on, because showing or hiding
 * them is left to the header handlers.
 */
#include "reports/stock/layouts/HeaderTexts.h"

#include "platform/db/FormatSettings.h"

namespace stock {

namespace {

QString codeAndDescription(const Code& code, const QString& description)
{
    return code.text() + QStringLiteral(" - ") + description;
}

QString period(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // A missing date leaves its side empty but keeps the separator, so a period with only a start
    // ends in " a ".
    return dateText(from) + QStringLiteral(" a ") + dateText(to);
}

// A part of the structured address: as typed, or its placeholder with a
// blank on either side when left empty.
QString addressPart(const QString& typed, const QString& placeholder)
{
    // Text of blanks only counts as empty, while anything else is returned untrimmed.
    return typed.trimmed().isEmpty() ? u' ' + placeholder + u' ' : typed;
}

QString address(const StockFilters& f)
{
    // The panel's visibility chooses between the single address code and the four structured
    // parts. With only the column typed as 5, the latter starts "Rua:  <Todas>  Coluna: 5 Nível:
    // ".
    if (!f.Pnl_EstruturaEnderecoVisible)
        return codeAndDescription(f.Edt_Endereco, f.Lbl_Endereco);
    return QStringLiteral("Rua: ") + addressPart(f.Edt_CamaraRua, QStringLiteral("<Todas>")) + u' '
        + QStringLiteral("Coluna: ") + addressPart(f.Edt_CamaraColuna, QStringLiteral("<Todas>")) + u' '
        + QString::fromUtf8("Nível: ") + addressPart(f.Edt_CamaraNivel, QStringLiteral("<Todos>")) + u' '
        + QStringLiteral("Apto: ") + addressPart(f.Edt_CamaraApto, QStringLiteral("<Todos>"));
}

} // namespace

QString dateText(const std::optional<QDate>& date)
{
    // The optional is tested before the date inside it, so both an absent and an invalid date give
    // an empty string.
    return date && date->isValid() ? date->toString(db::FormatSettings::current().shortDateFormat) : QString();
}

HeaderTexts headerTexts(const StockFilters& f, const RunState& state)
{
    HeaderTexts t;
    t.linha = codeAndDescription(f.edLinha, f.lblLinha);
    t.camara = codeAndDescription(f.edCamara, f.lblCamara);
    t.contrato = codeAndDescription(f.edContrato, f.lblContrato);
    t.conservacao = codeAndDescription(f.edtConservacao, f.txtConservacao);
    t.produto = codeAndDescription(f.EdtProduto, f.Label8);
    t.almoxarifado = codeAndDescription(f.Edt_Almoxarifado, f.lbl_AlmoxarifadoDescricao);
    t.diasEstoque = f.EdtDiasEstoqueIni.text() + QString::fromUtf8(" à ") + f.EdtDiasEstoqueFim.text();
    // These three are copied from the run state as it stands, so it must be filled before this
    // call.
    t.sif = state.cabecalhoSIF;
    t.especieMovimento = state.cabecalhoEspecieMovimento;
    t.mixProduto = state.cabecalhoMixProduto;
    t.dataBase = dateText(f.edtDataBase);
    t.producao = period(f.DT_Inicial, f.DT_Final);
    t.embalagem = period(f.DT_EmbalagemInicio, f.DT_EmbalagemFim);
    t.empresa = QStringLiteral("( ") + f.edt_empresa.text() + QStringLiteral(" )") + QStringLiteral(" - ") + f.Label4;
    t.endereco = address(f);
    return t;
}

} // namespace stock
