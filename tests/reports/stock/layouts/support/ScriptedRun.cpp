/*
 * A report run fed by SQL that the test supplies, on a private in-memory SQLite database. The main
 * query is opened as soon as it is set, while the two lists wait for reopenLists(), which fills
 * their parameters from the main query's current row.
 */
#include "tests/reports/stock/layouts/support/ScriptedRun.h"

#include <sqlite3.h>
#include <stdexcept>

namespace layouttest {

ScriptedRun::ScriptedRun(stock::Layout layout, stock::StockFilters filters)
    : layout_(layout), filters_(std::move(filters))
{
    state_.cabecalhoSIF = QStringLiteral("<Todos>");
    state_.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    if (sqlite3_open(":memory:", &handle_) != SQLITE_OK)
        throw std::runtime_error("no in-memory database");
    database_ = std::make_unique<db::Database>(QStringLiteral("Scripted_Base"));
    database_->attachHandle(handle_);
    main_.setDatabase(database_.get());
    analytic_.setDatabase(database_.get());
    addressed_.setDatabase(database_.get());
}

ScriptedRun::~ScriptedRun()
{
    // Queries are closed first and the handle last, because sqlite3_close refuses to close a
    // connection that still has open statements.
    main_.close();
    analytic_.close();
    addressed_.close();
    database_.reset();
    sqlite3_close(handle_);
}

void ScriptedRun::exec(const QString& sql)
{
    db::Query q(database_.get());
    q.setText(sql);
    q.exec();
}

void ScriptedRun::setMain(const QString& sql)
{
    main_.setText(sql);
    main_.open();
}

void ScriptedRun::setLists(const QString& analytic, const QString& addressed)
{
    // Only the text is stored; opening needs values from a main row.
    analytic_.setText(analytic);
    addressed_.setText(addressed);
}

const stock::Variant& ScriptedRun::variant() const { throw std::logic_error("a scripted run has no variant row"); }

db::Query* ScriptedRun::analyticList()
{
    // Null for a synthetic report or when the test gave no list text.
    return filters_.rgTipoRelatorio == stock::Analitico && !analytic_.lines().isEmpty() ? &analytic_ : nullptr;
}

db::Query* ScriptedRun::addressedList()
{
    return filters_.rgTipoRelatorio == stock::Analitico && filters_.chkAgruparEnderecadas
            && !addressed_.lines().isEmpty()
        ? &addressed_
        : nullptr;
}

void ScriptedRun::reopen(db::Query& list)
{
    list.close();
    // Each parameter takes the main field of the same name, so the main query must supply all of
    // them.
    for (const QString& name : list.paramNames())
        list.setParam(name, main_.fieldByName(name).value());
    list.open();
}

void ScriptedRun::reopenLists()
{
    // Counts calls, even when neither list is in use.
    ++reopened;
    if (db::Query* q = analyticList())
        reopen(*q);
    if (db::Query* q = addressedList())
        reopen(*q);
}

} // namespace layouttest
