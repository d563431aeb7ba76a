// A stock-by-contract report over an in-memory database, as the tests of the
// engine use it: a page-header frame, one group on the sales order, the
// twelve stock columns with their sums, and a four-column box-label
// sub-report per product.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <array>
#include <memory>
#include <sqlite3.h>

struct SampleRow {
    int order;
    QString product;
    std::array<double, 10> values; // boxes, pieces, kilos x3, then the average
};

class SampleReport {
public:
    SampleReport();
    ~SampleReport();

    void addRow(const SampleRow& row);
    // Labels numbered from 1001; produced on consecutive days, or all on one.
    void addLabels(const QString& product, int count, bool oneDay = false);
    // Opens the main query and generates the pages.
    const report::Document& run();

    report::Report report{QStringLiteral("ppReport_Contrato")};
    report::Layout& layout() { return report.layout(); }
    report::Group& group() { return *layout().groups().front(); }
    report::SubReport& labels() { return layout().control<report::SubReport>(QStringLiteral("ppSROP")); }

    // Column lefts, mm from the left margin, of the twelve detail columns.
    static const std::array<double, 12> kLefts;
    static constexpr double kMargin = 6.35;

    db::Query main;
    db::Query labelQuery;

private:
    void exec(const QString& sql);
    sqlite3* handle_ = nullptr;
    std::unique_ptr<db::Database> database_;
};

// Every text run of a page as "text@left" rounded to a tenth of a mm: easy to compare.
QStringList textsAtLeft(const report::Page& page, double left);
// The page index that holds a text, or -1.
int pageOf(const report::Document& doc, const QString& text, int from = 0);
