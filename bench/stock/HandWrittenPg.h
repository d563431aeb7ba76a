// Hand-written PostgreSQL forms of the stock statements, the yardstick of
// the module's way on a server. Parameters bear the statements' own names in
// lower case (:p_tendal, :filtra_sif, ...) and take the values the run
// bound; :hoje is the server's clock (est03.host_sysdate()) as the caller
// read it once. The contract list keeps short names (:produto, :contrato,
// :tendal, ...).
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>

namespace handwrittenpg {

// The summary of a break for the synthetic report on the default panel;
// empty where none is written yet.
QString summary(stock::Break b);
// One product's labels of one contract (or of none) in stock, by production day.
QString contractList(bool withContract);

} // namespace handwrittenpg
