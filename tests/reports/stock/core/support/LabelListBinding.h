// Opening a label list the way the report opens it under a summary row:
// every block off, the unconditional parameters bound, then each block
// whose filter or row key is in force switched on and its parameters bound
// right after. Also the stand-in the lists run on, with its labels read.
#pragma once

#include "tests/reports/stock/core/support/LabelListStock.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/SummaryBinding.h"

#include "platform/db/Query.h"

namespace labellist {

// Writes the filter's value lists (keys 1 to 4) and opens the list.
void writeValueLists(const Filters& f);
void openList(db::Query& query, const ListSpec& list, const Filters& f, const RowKeys& keys);

// The list's rows as identity (ID, or NUMERO_CAIXA) -> times listed.
std::map<qint64, int> listedIds(db::Query& query, bool byCaixa);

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
