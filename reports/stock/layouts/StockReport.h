// The stock report of a prepared run: the layout its variant names, built
// with its band handlers, ready to preview, print or write to PDF. The
// report reads the prepared run while it generates pages; whoever keeps
// both keeps them as one StockRun.
#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace db {
class Database;
}

namespace stock {

class PreparedReport;

// Builds prepared.layout(); the header texts, the company logo and, for
// the chamber-and-address layouts, the database user are read once here.
std::unique_ptr<report::Report> buildStockReport(PreparedReport& prepared, db::Database& database);

// A prepared run and the report built on it, owned as one. The report reads
// the run while it generates, so it is declared after the run and goes
// first: no holder can free them in the wrong order. The report is built on
// first use, so a run written only as rows never builds its layout.
class StockRun {
public:
    StockRun(std::unique_ptr<PreparedReport> prepared, db::Database& database);
    ~StockRun();
    StockRun(const StockRun&) = delete;
    StockRun& operator=(const StockRun&) = delete;

    PreparedReport& prepared() const { return *prepared_; }
    db::Database& database() const { return database_; }
    report::Report& report();

private:
    db::Database& database_;
    std::unique_ptr<PreparedReport> prepared_;
    std::unique_ptr<report::Report> report_;
};

} // namespace stock
