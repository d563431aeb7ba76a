// The filter panel's fields bound to their controls, one line per field:
// the window reads its panel into StockFilters and writes one back through
// this table alone.
#pragma once

#include "reports/stock/core/Filters.h"
#include "reports/stock/window/FilterPanel.h"

namespace stock {

// Every bound field of f from its control; also whether the structured
// address row shows.
void readPanel(const StockPanelControls& controls, StockFilters& f);
// Every bound control from f, in the panel's order, the descriptions in a
// language (1 to 3); no exit rule or change handler runs.
void writePanel(StockPanelControls& controls, const StockFilters& f, int language = 1);
// The descriptions shown again in a language.
void translateDescriptions(StockPanelControls& controls, int language);

} // namespace stock
