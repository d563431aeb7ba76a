// Hand-written SQLite forms of the stock statements, the yardstick of the
// module's way. Their parameters bear the statements' own names in lower
// case (:p_tendal, :filtra_sif, ...) and take the values the run bound;
// :hoje is the server's day number, computed once by the caller. The
// contract list keeps short names (:produto, :contrato, :tendal, ...).
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>

namespace handwritten {

// The summary of a break for the synthetic report on the default panel
// (no optional filter on, codes in order); empty where there is none.
QString summary(stock::Break b);
QString contractList(bool withContract);

} // namespace handwritten
