// Opening the stock statements through the report's own code: the run's
// value lists and state, the variant of a statement's break with its run
// parameters and handler, a label list under a summary row. Tests hold what
// these open against the independent computation.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include "platform/db/Query.h"

#include <QStringList>
#include <map>
#include <memory>

namespace stocktest {

// Steps 5 and 8 to 11 of a run without their checks: the line's key, the
// value lists written by the report's writer, the base-date flag.
stock::RunState runState(db::Database& database, const stock::StockFilters& filters);

// The summary statement opened as its variant opens it: under the filters'
// break when that break prints this statement, else under the first break
// that does.
std::unique_ptr<stock::PreparedReport> openSummary(db::Database& database, const QString& statement,
                                                   stock::StockFilters filters);

// A label list opened by its handler under the current row of summary.
void openList(db::Query& list, const QString& name, const stock::StockFilters& filters, const stock::RunState& state,
              const db::Query& summary);

// The block names a text holds, in order of first appearance.
QStringList blockNames(const QString& text);

// A list's rows as identity (ID, or NUMERO_CAIXA) -> times listed.
std::map<qint64, int> listedIds(db::Query& query, bool byCaixa);

} // namespace stocktest
