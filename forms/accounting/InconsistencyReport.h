// The printed list of accounting inconsistencies: header with title, company
// and period, one detail per inconsistency growing with its whole
// description, and a footer with the printing date and the page number.
#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace db {
class Query;
}

namespace accounting {

// The report "Relatorio" over the listing's query; the caller fills the
// company and period texts before each printing.
std::unique_ptr<report::Report> buildInconsistencyReport(db::Query& query);

} // namespace accounting
