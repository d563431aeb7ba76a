// The before-open handlers of the stock statements, one per statement and
// found by its name ("Q_ContratoAnaBeforeOpen"). Each switches the
// statement's optional blocks by the filters and the run state and binds the
// parameters inside them; a label list also reads the keys of the current
// row of its summary statement. They never read a widget.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Query;
}

namespace stock {

// What a handler reads; everything must outlive the query it is installed on.
struct BindingContext {
    const StockFilters* filters = nullptr;
    const RunState* state = nullptr;
    const db::Query* summary = nullptr; // label lists: the statement whose current row keys them
};

// The handler's name for a statement: statement + "BeforeOpen".
QString handlerName(const QString& statement);
// Every statement that has a handler.
QStringList handledStatements();
// The handler of that name ("Q_ContratoAnaBeforeOpen") reading this
// context; throws for a name no statement has.
std::function<void(db::Query&)> beforeOpenHandler(const QString& handlerName, const BindingContext& context);
// Loads the designed text of the statement into query and installs its
// handler as the query's before-open step; throws for an unknown statement.
void prepareStatement(db::Query& query, const QString& statement, const BindingContext& context);

} // namespace stock
