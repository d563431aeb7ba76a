// The checks of a report run that need no value list: the product mix, the
// stock age taken from the production start, the carcass-only break, the
// production line, the two periods, the base date and the stock-age range. Each check
// either passes (possibly rewriting a field, as the run does) or gives the
// refusal the user sees.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include "platform/db/Value.h"

#include <optional>

namespace stock {

// Steps 2 to 7 in order; the first refusal ends them. today is the server's
// clock (a day number), line the lookup of a production line's internal
// key by its code (null when no line has it).
std::optional<Refusal> checkFilters(StockFilters& filters, RunState& state, double today,
                                    const std::function<db::Value(const QString&)>& lineKey);

} // namespace stock
