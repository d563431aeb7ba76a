// The report run behind "&Visualiza" and "&Imprime", without widgets: checks
// the filters, rewrites the value lists, chooses the variant of the break,
// binds and opens its main statement. The caller turns the outcome into a
// message box and a focus move, a preview, a printout or a file.
#pragma once

#include "reports/stock/core/Filters.h"
#include "reports/stock/core/Variants.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

namespace db {
class Database;
class Query;
}

namespace stock {

// A run that ended at a check: the message box to show and the field
// (control name, "DT_Inicial") to move the focus to, empty for none.
struct Refusal {
    QString message;
    BoxType box = BoxType::Warning;
    QString focus;
    bool operator==(const Refusal&) const = default;
};

// No break chosen: the run did its checks and value lists and shows nothing.
struct NothingToShow {};

// A variant ready to print: the main statement open on its first row, the
// label lists installed and ready to re-open for each printed row. Owns its
// statements and its own copy of the filters and the run state, which the
// handlers read while the report is produced.
class PreparedReport {
public:
    virtual ~PreparedReport() = default;
    virtual const StockFilters& filters() const = 0;
    virtual const RunState& state() const = 0;
    virtual const Variant& variant() const = 0;
    virtual Layout layout() const = 0;
    QString layoutName() const { return stock::layoutName(layout()); }
    virtual db::Query& mainQuery() = 0;
    // The analytic and addressed lists of the report type, null when the
    // type shows none; reopenLists() re-opens both for the main statement's
    // current row.
    virtual db::Query* analyticList() = 0;
    virtual db::Query* addressedList() = 0;
    virtual void reopenLists() = 0;
    // The run reads one moment of the database from its first statement to
    // its last page (db::ReadSnapshot); a caller done with the pages ends it
    // here, and the report's statements read live data from then on.
    virtual void endSnapshot() {}
};

using RunOutcome = std::variant<Refusal, NothingToShow, std::unique_ptr<PreparedReport>>;

struct RunEnvironment {
    db::Database* database = nullptr;
    // A tolerated warning ("Campo Inválido: 12,3"): shown, and the run goes on.
    std::function<void(const QString&)> warn;
};

// Runs steps 2 to 12 of the report. The filters are in and out: the run may
// rewrite fields (the upper stock-age bound, a blank warehouse); state is
// rebuilt from step 8 on. Database errors and numbers that are not numbers
// throw.
RunOutcome runReport(StockFilters& filters, RunState& state, const RunEnvironment& environment);

// The parameters the run sets by name on a variant's main statement.
QStringList runParameterNames(RunParameters parameters);

// Step 12 on its own, for a caller that did the checks and wrote the value
// lists itself: the variant of filters.cmbQuebra with its main statement
// bound and open, whether or not it returned rows, reading one snapshot of
// the database from here on. Throws for Break::None.
std::unique_ptr<PreparedReport> openVariant(db::Database& database, const StockFilters& filters,
                                            const RunState& state);

} // namespace stock
