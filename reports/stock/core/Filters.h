// The EST03 filter panel as a plain value: every field as the window shows
// it, named after its control, and the state a report run leaves behind for
// the before-open handlers and the band handlers. The window copies its
// widgets into StockFilters before a run and back after it (the run may
// rewrite a field); the command line and the tests fill one directly.
#pragma once

#include "reports/stock/core/FieldText.h"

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
// One past the list's last break.
inline constexpr int kBreakCount = int(Break::DataFornecedor) + 1;

// The list's caption of a break ("por Contrato"); empty for None.
QString breakCaption(Break quebra);
// The break at a list index; None outside 0..16.
Break breakAt(int index);
inline int breakIndex(Break quebra) { return static_cast<int>(quebra); }

// Values of the radio groups, by their item index.
enum TipoRelatorio : int { Analitico = 0, Sintetico = 1 };            // rgTipoRelatorio
enum Ordenacao : int { OrdemCodigo = 0, OrdemAlfabetica = 1 };        // rgOrdenacao
enum ProducaoBloqueada : int { Listar = 0, NaoListar = 1, SomenteBloqueadas = 2 }; // grpbxProducaoBloqueada

// Every field of the panel, with its defaults: the window starts from them
// and the command line and the tests from a copy. Each field is named after
// the control that shows it. Code and number fields are read once where
// their text comes in; the description beside a code is its label's caption.
struct StockFilters {
    Code edt_empresa = "0";
    QString Label4 = QStringLiteral("<Todas>");
    Code Edt_Almoxarifado = "0";
    QString lbl_AlmoxarifadoDescricao;
    Code edLinha = "0";
    QString lblLinha = QStringLiteral("<Todas>");
    Code edCamara = "0";
    QString lblCamara = QStringLiteral("<Todas>");
    Code edContrato = "0";
    QString lblContrato = QStringLiteral("<Todos>");
    Code edtConservacao = "0";
    QString txtConservacao = QStringLiteral("<Todos>");
    Code EdtProduto = "0";
    QString Label8 = QStringLiteral("<Todos>");

    bool ckbMixProduto = false;
    Code edtMixProduto;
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

    Number EdtDiasEstoqueIni = "0";
    Number EdtDiasEstoqueFim = "9999";

    QString edtEspecieMovimento;     // one movement kind per line
    QString memoLoteAbate;           // one slaughter-lot number per line

    bool chkListarSomenteCaixasDisponivel = false;
    ProducaoBloqueada grpbxProducaoBloqueada = Listar;

    Break cmbQuebra = Break::None;

    // The chamber-and-address panel (break CamaraEndereco only).
    Code Edt_Endereco = "0";
    QString Lbl_Endereco = QStringLiteral("<Todos>");
    bool Pnl_EstruturaEnderecoVisible = false; // structured address row shown
    QString Edt_CamaraRua, Edt_CamaraColuna, Edt_CamaraNivel, Edt_CamaraApto;

    TipoRelatorio rgTipoRelatorio = Sintetico;
    Ordenacao rgOrdenacao = OrdemCodigo;
    bool chkAgruparEnderecadas = false;

    // Private fields of the window that the handlers read.
    Code V_Id_EnderecoAlmoxarifado = "0";
    QString V_CodigoCamara;

    bool operator==(const StockFilters&) const = default;
};

// What a run leaves for the handlers of the statements and the layouts:
// the line's key and which lists the run filters by.
struct RunState {
    double v_sequencialLinha = 0;
    bool vUtilizaFiltroLote = false;
    bool vUtilizaFiltroSIF = false;
    bool vUtilizaFiltroEspecieMovimento = false;
    bool vUtilizaFiltroMixProduto = false;
    bool vUtilizaFiltroDataBase = false;
    QString cabecalhoSIF;
    QString cabecalhoEspecieMovimento;
    QString cabecalhoMixProduto;
};

} // namespace stock
