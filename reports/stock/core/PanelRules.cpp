// The panel's enable, show and read-only rules.
#include "reports/stock/core/PanelRules.h"

namespace stock {

PanelState panelState(const StockFilters& f, const PanelFacts& facts)
{
    PanelState s;
    s.pnlLoteVisible = facts.imprimeLoteAbateTesteira == 1;
    s.Pnl_CamaraEnderecoVisible = f.cmbQuebra == Break::CamaraEndereco;
    s.Pnl_EstruturaEnderecoVisible = s.Pnl_CamaraEnderecoVisible && facts.camaraPossuiEstrutura;
    s.Pnl_EnderecoVisible = s.Pnl_CamaraEnderecoVisible && !facts.camaraPossuiEstrutura;
    s.edtMixProdutoReadOnly = !f.ckbMixProduto;
    s.btnMixProdutoEnabled = f.ckbMixProduto;
    s.txtMixProdutoVisible = f.ckbMixProduto;
    s.edtDataBaseEnabled = f.ckbDataBase;
    s.periodoProducaoEnabled = f.Chk_Periodo;
    s.periodoEmbalagemEnabled = f.chk_dataEmbalagem;
    // Addressed labels get a sub-report of their own only in the analytic
    // type, and the address break has no sub-reports at all.
    s.chkAgruparEnderecadasEnabled = f.rgTipoRelatorio == Analitico && !s.Pnl_CamaraEnderecoVisible;
    return s;
}

void keepOneClass(StockFilters& f, ProductClass unchecked)
{
    if (f.chkTendal || f.chkDesossa || f.chkMiudos || f.chkSubProduto)
        return;
    switch (unchecked) {
    case ProductClass::Tendal: f.chkDesossa = true; break;
    case ProductClass::Desossa: f.chkMiudos = true; break;
    case ProductClass::Miudos: f.chkSubProduto = true; break;
    case ProductClass::SubProduto: f.chkTendal = true; break;
    }
}

} // namespace stock
