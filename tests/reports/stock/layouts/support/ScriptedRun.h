// A prepared run over tables a test writes itself: the smallest data that
// shows one behaviour of a layout. The main statement and the label lists
// are plain SQL on an in-memory database; a list's parameters take the
// values of the main statement's fields of the same name, as the real
// lists take their keys from the summary row.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <memory>

struct sqlite3;

namespace layouttest {

class ScriptedRun final : public stock::PreparedReport {
public:
    ScriptedRun(stock::Layout layout, stock::StockFilters filters);
    ~ScriptedRun() override;

    void exec(const QString& sql);
    // Opens the main statement; the lists open when the layout asks for them.
    void setMain(const QString& sql);
    void setLists(const QString& analytic, const QString& addressed = {});

    stock::StockFilters& mutableFilters() { return filters_; }
    stock::RunState& mutableState() { return state_; }
    db::Database& database() { return *database_; }

    const stock::StockFilters& filters() const override { return filters_; }
    const stock::RunState& state() const override { return state_; }
    const stock::Variant& variant() const override;
    stock::Layout layout() const override { return layout_; }
    db::Query& mainQuery() override { return main_; }
    db::Query* analyticList() override;
    db::Query* addressedList() override;
    void reopenLists() override;

    int reopened = 0; // how many times the lists were re-opened

private:
    void reopen(db::Query& list);

    stock::Layout layout_;
    stock::StockFilters filters_;
    stock::RunState state_;
    sqlite3* handle_ = nullptr;
    std::unique_ptr<db::Database> database_;
    db::Query main_;
    db::Query analytic_;
    db::Query addressed_;
};

} // namespace layouttest
