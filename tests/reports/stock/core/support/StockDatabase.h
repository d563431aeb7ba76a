// The stand-in the label lists run on, with its labels read for the
// independent computation.
#pragma once

#include "tests/reports/stock/core/support/LabelListStock.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "platform/db/Database.h"

namespace labellist {

class StockDatabase {
public:
    using Data = stocktest::StandInDatabase::Data;
    // today: the server clock, a day number; sampleLabels only for Sample.
    StockDatabase(Data data, double today, qint64 sampleLabels = 0)
        : stand_(data, today, sampleLabels), stock_(LabelStock::load(stand_.handle()))
    {
    }

    db::Database& database() { return stand_.database(); }
    double today() const { return stand_.today(); }
    const LabelStock& stock() const { return stock_; }

private:
    stocktest::StandInDatabase stand_;
    LabelStock stock_;
};

} // namespace labellist
