// The EST03 filter panel as a plain value: every field as the window shows
// it, named after its control, and the state a report run leaves behind for
// the before-open handlers and the band handlers. The window copies its
// widgets into StockFilters before a run and back after it (the run may
// rewrite a field); the command line and the tests fill one directly.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace stock {

// The items of the break list (cmbQuebra), by their index in it.
enum class Break {
    None = -1,               // nothing chosen: the run stops before the variant
    Linha = 0,               // "por Linha de Produto"
    Contrato,                // "por Contrato"
    DataProducao,            // "por Data de Produção"
    DataEmbalagem,           // "por Data de Embalagem e Data de Produção"
    Produto,                 // "por Produto e Data de Produção"
    Camara,                  // "por Câmara"
    Rastreabilidade,         // "por Código de Rastreabilidade"
    ProdutoValidade,         // "por Produto, Data de Produção e Validade"
    ProdutoSif,              // "por Produto, Data de Produção e SIF"
    FamiliaGrupo,            // "por Família e Grupo"
    TipoConservacao,         // "por Tipo Conversão"
    ClassificacaoAbate,      // "por Classificação Abate"
    Nomenclatura,            // "por Nomenclatura e Linha de Produto"
    LoteSeparacao,           // "por Lote Separação"
    CamaraEndereco,          // "por Camara e Endereço"
    Almoxarifado,            // "por Almoxarifado"
    DataFornecedor,          // "por Data de Produção e Fornecedor"
};
inline constexpr int kBreakCount = 17;

// The list's caption of a break ("por Contrato"); empty for None.
QString breakCaption(Break quebra);
// The break at a list index; None outside 0..16.
Break breakAt(int index);
inline int breakIndex(Break quebra) { return static_cast<int>(quebra); }

// Values of the radio groups.
enum TipoRelatorio : int { Analitico = 0, Sintetico = 1 };            // rgTipoRelatorio
enum Ordenacao : int { OrdemCodigo = 0, OrdemAlfabetica = 1 };        // rgOrdenacao
enum ProducaoBloqueada : int { Listar = 0, NaoListar = 1, SomenteBloqueadas = 2 }; // grpbxProducaoBloqueada

// Every field of the panel, with its defaults: the window starts from them
// and the command line and the tests from a copy. Code fields hold the text
// as typed; the description beside each is the caption of its label.
struct StockFilters {
    QString edt_empresa = QStringLiteral("0");
    QString Label4 = QStringLiteral("<Todas>");
    QString Edt_Almoxarifado = QStringLiteral("0");
    QString lbl_AlmoxarifadoDescricao;
    QString edLinha = QStringLiteral("0");
    QString lblLinha = QStringLiteral("<Todas>");
    QString edCamara = QStringLiteral("0");
    QString lblCamara = QStringLiteral("<Todas>");
    QString edContrato = QStringLiteral("0");
    QString lblContrato = QStringLiteral("<Todos>");
    QString edtConservacao = QStringLiteral("0");
    QString txtConservacao = QStringLiteral("<Todos>");
    QString EdtProduto = QStringLiteral("0");
    QString Label8 = QStringLiteral("<Todos>");

    bool ckbMixProduto = false;
    QString edtMixProduto;
    QString txtMixProduto;

    QString MemoSIF;                 // one SIF code per line

    bool chkTendal = true;
    bool chkDesossa = true;
    bool chkMiudos = true;
    bool chkSubProduto = true;

    bool ckbDataBase = false;
    std::optional<QDate> edtDataBase;          // empty or a date
    bool Chk_Periodo = false;
    std::optional<QDate> DT_Inicial, DT_Final;
    bool chk_dataEmbalagem = false;
    std::optional<QDate> DT_EmbalagemInicio, DT_EmbalagemFim;

    QString EdtDiasEstoqueIni = QStringLiteral("0");
    QString EdtDiasEstoqueFim = QStringLiteral("9999");

    QString edtEspecieMovimento;     // one movement kind per line
    QString memoLoteAbate;           // one slaughter-lot number per line

    bool chkListarSomenteCaixasDisponivel = false;
    int grpbxProducaoBloqueada = Listar;

    Break cmbQuebra = Break::None;

    // The chamber-and-address panel (break CamaraEndereco only).
    QString Edt_Endereco = QStringLiteral("0");
    QString Lbl_Endereco = QStringLiteral("<Todos>");
    bool Pnl_EstruturaEnderecoVisible = false; // structured address row shown
    QString Edt_CamaraRua, Edt_CamaraColuna, Edt_CamaraNivel, Edt_CamaraApto;

    int rgTipoRelatorio = Sintetico;
    int rgOrdenacao = OrdemCodigo;
    bool chkAgruparEnderecadas = false;

    // Private fields of the window that the handlers read.
    QString V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    QString V_CodigoCamara;

    bool operator==(const StockFilters&) const = default;
};

// What a run leaves for the handlers of the statements and the layouts.
struct RunState {
    double v_sequencialLinha = 0;
    double vUtilizaFiltroLote = 0;
    double vUtilizaFiltroSIF = 0;
    double vUtilizaFiltroEspecieMovimento = 0;
    double vUtilizaFiltroMixProduto = 0;
    double vUtilizaFiltroDataBase = 0;
    QString cabecalhoSIF;
    QString cabecalhoEspecieMovimento;
    QString cabecalhoMixProduto;
};

} // namespace stock
