// The stock report of a prepared run as a spreadsheet: the layout its
// variant names, built with its band handlers exactly as for the preview,
// written by the report sheet.
#pragma once

#include "reports/stock/sheet/ReportSheet.h"

namespace db {
class Database;
}

namespace stock {

class PreparedReport;

// Returns false when cancelled (no file written).
bool writeStockReportSheet(PreparedReport& prepared, db::Database& database, const QString& path,
                           const SheetOptions& options = {});

} // namespace stock
