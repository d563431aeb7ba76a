// The controls of the EST03 window below its tool bar, by the names of the
// design, laid out top to bottom: the filter panel, the slaughter-lot panel,
// the available-for-sale and blocked-production rows, and the break panel
// with the chamber-and-address panel and the options.
#pragma once

#include "reports/stock/window/PanelWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace stock {

struct StockPanelControls {
    QFrame* pnlFiltro = nullptr;
    QLineEdit* edt_empresa = nullptr;
    QToolButton* btn_empresa = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edt_Almoxarifado = nullptr;
    QToolButton* b_almoxarifado = nullptr;
    QLabel* lbl_AlmoxarifadoDescricao = nullptr;
    QLineEdit* edLinha = nullptr;
    QToolButton* b_Linha = nullptr;
    QLabel* lblLinha = nullptr;
    QLineEdit* edCamara = nullptr;
    QToolButton* b_Camara = nullptr;
    QLabel* lblCamara = nullptr;
    QLineEdit* edContrato = nullptr;
    QToolButton* b_Contrato = nullptr;
    QLabel* lblContrato = nullptr;
    QLineEdit* edtConservacao = nullptr;
    QToolButton* btnConservacao = nullptr;
    QLabel* txtConservacao = nullptr;
    QLineEdit* EdtProduto = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label8 = nullptr;
    QCheckBox* ckbMixProduto = nullptr;
    QLineEdit* edtMixProduto = nullptr;
    QToolButton* btnMixProduto = nullptr;
    QLabel* txtMixProduto = nullptr;
    QPlainTextEdit* MemoSIF = nullptr;
    QCheckBox* chkTendal = nullptr;
    QCheckBox* chkDesossa = nullptr;
    QCheckBox* chkMiudos = nullptr;
    QCheckBox* chkSubProduto = nullptr;
    QCheckBox* ckbDataBase = nullptr;
    DateField* edtDataBase = nullptr;
    QCheckBox* Chk_Periodo = nullptr;
    DateField* DT_Inicial = nullptr;
    DateField* DT_Final = nullptr;
    QCheckBox* chk_dataEmbalagem = nullptr;
    DateField* DT_EmbalagemInicio = nullptr;
    DateField* DT_EmbalagemFim = nullptr;
    QLineEdit* EdtDiasEstoqueIni = nullptr;
    QLineEdit* EdtDiasEstoqueFim = nullptr;
    ListMemo* edtEspecieMovimento = nullptr;
    QToolButton* btnEspecieMovimento = nullptr;

    QFrame* pnlLote = nullptr;
    ListMemo* memoLoteAbate = nullptr;
    QToolButton* btnLoteAbate = nullptr;

    QFrame* pnlChekCamara = nullptr;
    QCheckBox* chkListarSomenteCaixasDisponivel = nullptr;

    QFrame* pnlListarCaixasProducaoBloqueada = nullptr;
    RadioGroup* grpbxProducaoBloqueada = nullptr;

    QFrame* pnlquebra = nullptr;
    QFrame* Pnl_Quebra = nullptr;
    QComboBox* cmbQuebra = nullptr;
    QFrame* Pnl_CamaraEndereco = nullptr;
    QFrame* Pnl_Endereco = nullptr;
    QLineEdit* Edt_Endereco = nullptr;
    QToolButton* SpB_Endereco = nullptr;
    QLabel* Lbl_Endereco = nullptr;
    QFrame* Pnl_EstruturaEndereco = nullptr;
    QLineEdit* Edt_CamaraRua = nullptr;
    QLineEdit* Edt_CamaraColuna = nullptr;
    QLineEdit* Edt_CamaraNivel = nullptr;
    QLineEdit* Edt_CamaraApto = nullptr;
    QFrame* Pnl_Opcao = nullptr;
    RadioGroup* rgTipoRelatorio = nullptr;
    RadioGroup* rgOrdenacao = nullptr;
    QCheckBox* chkAgruparEnderecadas = nullptr;
};

// Builds every control inside client with its defaults and tab order.
void buildStockPanel(StockPanelControls& c, QWidget* client);

// The code fields and list memos whose F3 clicks their lookup button.
struct LookupKey {
    QWidget* field;
    QToolButton* button;
};
std::vector<LookupKey> lookupKeys(const StockPanelControls& c);

} // namespace stock
