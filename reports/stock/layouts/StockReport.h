// The stock report of a prepared run: the layout its variant names, built
// with its band handlers, ready to preview, print or write to PDF. The
// report reads the prepared run while it generates pages, so the run must
// outlive it.
#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace db {
class Database;
}

namespace stock {

class PreparedReport;

// Builds prepared.layoutName(); the header texts, the company logo and, for
// the chamber-and-address layouts, the database user are read once here.
// Throws std::invalid_argument for a layout name it does not know.
std::unique_ptr<report::Report> buildStockReport(PreparedReport& prepared, db::Database& database);

// Every layout name buildStockReport knows.
QStringList stockLayoutNames();

} // namespace stock
