// The value lists of a run: the flags and header texts reset, keys 1 to 4
// of the value-list table rewritten from the lot, SIF and movement-kind
// lists and the product mix, then the base-date guard.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include <optional>

namespace stock {

// Steps 8 to 10. A list line that cannot be converted or written is passed
// to warn ("Campo Inválido: " and the line) and left out.
void writeValueLists(db::Database& database, const StockFilters& filters, RunState& state,
                     const std::function<void(const QString&)>& warn);

// Step 11: with "Data Base" checked, the refusal when labels left stock
// without an exit date. A warehouse field that is blank or not a number is
// set to "0".
std::optional<Refusal> checkBaseDate(db::Database& database, StockFilters& filters, RunState& state);

} // namespace stock
