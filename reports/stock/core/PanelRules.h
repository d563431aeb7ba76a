// Which controls of the EST03 panel are shown, enabled or read-only, as a
// pure function of the filters and the two facts the database gives the
// panel: the company's slaughter-lot parameter and whether the chosen
// chamber has a structured address. The window applies the state; tests
// read it as a table.
#pragma once

#include "reports/stock/core/Filters.h"

#include <optional>

namespace stock {

struct PanelFacts {
    // imprime_lote_abate_testeira of the company last chosen; none when the
    // company has no parameter row.
    std::optional<int> imprimeLoteAbateTesteira;
    // The chamber of the field has a structured address (street, column...).
    bool camaraPossuiEstrutura = false;
};

struct PanelState {
    bool pnlLoteVisible = false;
    bool Pnl_CamaraEnderecoVisible = false;
    bool Pnl_EstruturaEnderecoVisible = false; // inside the panel above
    bool Pnl_EnderecoVisible = false;          // inside the panel above
    bool edtMixProdutoReadOnly = true;
    bool btnMixProdutoEnabled = false;
    bool txtMixProdutoVisible = false;
    bool edtDataBaseEnabled = false;
    bool periodoProducaoEnabled = false;  // DT_Inicial, DT_Final
    bool periodoEmbalagemEnabled = false; // DT_EmbalagemInicio, DT_EmbalagemFim
    bool chkAgruparEnderecadasEnabled = false;
    bool operator==(const PanelState&) const = default;
};

PanelState panelState(const StockFilters& filters, const PanelFacts& facts);

// The product classes never end up all off: after a click that unchecked
// the last one, the next class in the cycle Tendal, Desossa, Miúdos,
// Sub-Produto, Tendal is checked again.
enum class ProductClass { Tendal, Desossa, Miudos, SubProduto };
void keepOneClass(StockFilters& filters, ProductClass unchecked);

} // namespace stock
