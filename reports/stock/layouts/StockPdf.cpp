/*
 * Builds the stock report, directs its printing to a PDF file and counts pages through the
 * progress callback.
 */
#include "reports/stock/layouts/StockPdf.h"

#include "reports/stock/layouts/StockReport.h"

namespace stock {

int writeStockReportPdf(PreparedReport& prepared, db::Database& database, const QString& path)
{
    auto report = buildStockReport(prepared, database);
    report->settings.deviceType = report::DeviceType::PDFFile;
    report->settings.outputFileName = path;
    int pages = 0;
    // The last number reported is returned; without any call it stays 0.
    report->progress = [&pages](int generated) {
        pages = generated;
        return true;
    };
    report->print();
    return pages;
}

} // namespace stock
