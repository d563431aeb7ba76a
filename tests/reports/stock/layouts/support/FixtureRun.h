// A prepared run of the stock report on the stand-in fixture, for the
// layout tests: the break's summary statement opened the way the report
// opens it, with the filters and run state the headers print.
#pragma once

#include "reports/stock/core/ReportRun.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/SummaryBinding.h"

#include "platform/db/Query.h"

#include <memory>

namespace layouttest {

// The statement and layout of a break, for a report type.
QString mainStatement(stock::Break quebra);
QString layoutName(stock::Break quebra, int tipoRelatorio);

class FixtureRun final : public stock::PreparedReport {
public:
    FixtureRun(stock::StockFilters filters, stocktest::SummaryFilters summary);
    const stock::StockFilters& filters() const override { return filters_; }
    const stock::RunState& state() const override { return state_; }
    const stock::Variant& variant() const override;
    QString layoutName() const override;
    db::Query& mainQuery() override { return main_; }
    db::Query* analyticList() override { return nullptr; }
    db::Query* addressedList() override { return nullptr; }
    void reopenLists() override { ++reopened; }

    int reopened = 0;

private:
    stock::StockFilters filters_;
    stock::RunState state_;
    db::Query main_;
};

// The filters of a break with nothing else set, as the window starts.
stock::StockFilters filtersFor(stock::Break quebra, int tipoRelatorio = stock::Sintetico);
// The summary filters the same choice gives the independent computation.
stocktest::SummaryFilters summaryFor(const stock::StockFilters& filters);

} // namespace layouttest
