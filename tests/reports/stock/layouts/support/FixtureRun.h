// The report's own run of a break on the stand-in fixture, opened as the
// window opens it, for the layout tests.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include <memory>

namespace layouttest {

// The filters of a break with nothing else set, as the window starts.
stock::StockFilters filtersFor(stock::Break quebra, stock::TipoRelatorio tipoRelatorio = stock::Sintetico, bool agrupar = false);
// The variant of the filters' break, open on the fixture (the run state as a run without lists leaves it).
std::unique_ptr<stock::PreparedReport> openFixtureRun(const stock::StockFilters& filters);
// The same on another stand-in database.
std::unique_ptr<stock::PreparedReport> openRun(db::Database& database, const stock::StockFilters& filters);

// The filters the independent computation reads for the same choice: the
// panel's own, which it reads as the statements do.
inline const stock::StockFilters& summaryFor(const stock::StockFilters& filters) { return filters; }

} // namespace layouttest
