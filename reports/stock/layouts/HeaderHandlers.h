// The page-header handlers: functions of the filters, the run state (in the
// header-text snapshot) and the layout's header roles. Each sets, on every
// call, every property it ever changes, so a layout never shows what the
// previous run left on it.
#pragma once

#include "reports/stock/core/Filters.h"
#include "reports/stock/layouts/HeaderTexts.h"
#include "reports/stock/layouts/PageFrame.h"

namespace stock {

// When "Estoque em:" and the printing time are hidden.
enum class EstoqueEmRule {
    Standard,       // hidden by the production period and by the base date
    ProductionOnly, // hidden by the production period only
    BaseDateOnly,   // hidden by the base date only
};

struct HeaderDesign {
    QString syntheticTitle;
    QString analyticTitle;
    EstoqueEmRule rule = EstoqueEmRule::Standard;
};

// The blocked-production option box and its label by the option's item.
void MarcaProducaoBloqueada(report::CheckBox& box, report::Label& label, int item);

// The standard page header of the grid, product and separation-lot layouts.
void applyStandardHeader(const HeaderRoles& roles, const HeaderTexts& texts, const StockFilters& filters,
                         const HeaderDesign& design);

// The two chamber-and-address layouts: company, address and user labels;
// the title is the layout's own.
void applyChamberAddressHeader(const HeaderRoles& roles, const HeaderTexts& texts, const StockFilters& filters);

// The SIF, validity and day columns of the product layout, by break item.
struct ProductColumns {
    report::Label* sifCaption = nullptr;
    report::DBText* sif = nullptr;
    report::Label* validadeCaption = nullptr;
    report::DBText* validade = nullptr;
    report::Label* diasProducaoCaption = nullptr;
    report::DBText* diasProducao = nullptr;
    report::Label* diasValidadeCaption = nullptr;
    report::DBText* diasValidade = nullptr;
};
void arrangeProductColumns(const ProductColumns& columns, Break quebra);
HeaderDesign productHeaderDesign(Break quebra);

} // namespace stock
