// A filter set as JSON: every field of StockFilters under its control's
// name, in words a person can read back (codes as typed, dates as
// YYYY-MM-DD, the break and the options by their list index). Reading is
// strict: a field of the wrong kind or out of its range is an error that
// names it; a field the object lacks keeps its default, so that a set saved
// before a field existed still opens.
#pragma once

#include "reports/stock/core/FilterSetError.h"
#include "reports/stock/core/Filters.h"

#include <QJsonObject>

namespace stock {

QJsonObject filtersToJson(const StockFilters& f);
// Throws FilterSetError naming the field that cannot be read.
StockFilters filtersFromJson(const QJsonObject& json);

} // namespace stock
