// Opening a label list the way the report opens it under a summary row:
// every block off, the unconditional parameters bound, then each block
// whose filter or row key is in force switched on and its parameters bound
// right after. Also the database the lists run on: a stand-in in memory
// reached as "Data_Base" through the Oracle adapter, its clock frozen.
#pragma once

#include "LabelListStock.h"

#include "db/Database.h"
#include "db/Query.h"

#include <memory>
#include <optional>

namespace labellist {

// The block names a designed text holds, in order of first appearance.
QStringList blockNames(const QString& text);

// Writes the filter's value lists (keys 1 to 4) and opens the list.
void writeValueLists(const Filters& f);
void openList(db::Query& query, const ListSpec& list, const Filters& f, const RowKeys& keys);

// The list's rows as identity (ID, or NUMERO_CAIXA) -> times listed.
std::map<qint64, int> listedIds(db::Query& query, bool byCaixa);

class StockDatabase {
public:
    enum class Data { Fixture, Sample };
    // today: the server clock, a day number; sampleLabels only for Sample.
    StockDatabase(Data data, double today, qint64 sampleLabels = 0);
    ~StockDatabase();
    StockDatabase(const StockDatabase&) = delete;
    StockDatabase& operator=(const StockDatabase&) = delete;

    db::Database& database() { return *database_; }
    sqlite3* handle() const { return db_; }
    double today() const { return today_; }
    const LabelStock& stock() const { return stock_; }

private:
    sqlite3* db_ = nullptr;
    double today_;
    std::unique_ptr<db::Database> database_;
    LabelStock stock_;
};

} // namespace labellist
