// Stock sheet: build the run's layout, then write it.
#include "reports/stock/sheet/StockSheet.h"

#include "reports/stock/layouts/StockReport.h"

namespace stock {

bool writeStockReportSheet(PreparedReport& prepared, db::Database& database, const QString& path, const SheetOptions& options)
{
    const std::unique_ptr<report::Report> report = buildStockReport(prepared, database);
    SheetOptions o = options;
    if (!o.printTime.isValid() && report->clock)
        o.printTime = report->clock();
    return writeReportSheet(report->layout(), path, o);
}

} // namespace stock
