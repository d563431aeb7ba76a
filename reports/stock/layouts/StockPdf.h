// The stock report written to a PDF file the way the preview shows it: the
// same layout and handlers, pages streamed to the file as they are made.
#pragma once

#include <QString>

namespace db {
class Database;
}

namespace stock {

class PreparedReport;

// Writes the prepared run's layout to path, replacing the file only once it
// is complete. Returns the number of pages written.
int writeStockReportPdf(PreparedReport& prepared, db::Database& database, const QString& path);

} // namespace stock
