// The stock statements on generated plants (200,000 and 1,000,000 labels
// unless counts or database files are given), the module's way against the
// best query a person who knows the schema would write for SQLite over the
// base tables (no stock view), run by run in turns so that both sides meet
// the same machine load; each line prints the median of the paired ratios.
//
// Summaries: each break's variant opened through the report's own run
// (designed text, before-open handler, binds by name, adapter, Query) and
// read to the end, against its best query over the base tables and against
// the adapter's translation on raw sqlite3. The best query must first give
// the same columns and rows as the module, or it is not timed. Each line ends
// with the peak memory so far and the machine's load (one-minute average).
// Label list: the contract report's analytic list re-opened through its
// handler for each of 1,000 summary rows, against one hand-written query
// per row on raw sqlite3.
//
// Generated plants are kept between runs in EST03_BENCH_CACHE (default
// /tmp/est03-bench); EST03_BENCH_RUNS sets the pairs per line (default 5),
// EST03_BENCH_EXPLAIN=1 prints each translation and hand-written form with
// their query plans, and
// EST03_BENCH_LIST_ONLY=1 skips the summaries and EST03_BENCH_BREAKS=0,1
// measures only those breaks' summaries (by their index in the list).
#include "bench/plants/CachedPlant.h"
#include "bench/stock/HandWritten.h"
#include "bench/stock/Measure.h"
#include "bench/stock/SameRows.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"
#include "hostdb/HostDatabase.h"
#include "module/data/QueryHelpers.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/core/Variants.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

using benchstock::loadAverage;
using benchstock::median;
using benchstock::peakMiB;
using benchstock::timedMs;

int envInt(const char* name, int fallback)
{
    const int v = qEnvironmentVariableIntValue(name);
    return v > 0 ? v : fallback;
}

// Medians of both sides and of their ratios, from runs taken in turns
// (which side goes first alternates too).
struct Paired {
    std::vector<double> module, other;
    void add(double m, double o)
    {
        module.push_back(m);
        other.push_back(o);
    }
    double ratio() const
    {
        std::vector<double> r;
        for (std::size_t i = 0; i < module.size(); ++i)
            r.push_back(module[i] / other[i]);
        return median(r);
    }
};

template <typename M, typename O>
Paired interleave(int runs, M&& moduleWay, O&& otherWay)
{
    Paired p;
    for (int i = 0; i < runs; ++i) {
        double m = 0, o = 0;
        if (i % 2 == 0) {
            m = timedMs(moduleWay);
            o = timedMs(otherWay);
        } else {
            o = timedMs(otherWay);
            m = timedMs(moduleWay);
        }
        p.add(m, o);
    }
    return p;
}

// The hand-written side: a statement prepared once and bound by name.
class RawStatement {
public:
    RawStatement(sqlite3* db, const QString& text)
    {
        if (sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "hand-written query: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    void bind(const char* name, double value)
    {
        if (const int i = sqlite3_bind_parameter_index(stmt_, name))
            sqlite3_bind_double(stmt_, i, value);
    }
    void bind(const char* name, const db::Value& value)
    {
        if (const int i = sqlite3_bind_parameter_index(stmt_, name))
            bindAt(i, value);
    }
    void bindAt(int i, const db::Value& value)
    {
        switch (value.kind()) {
        case db::Value::Kind::Null: sqlite3_bind_null(stmt_, i); break;
        case db::Value::Kind::Integer: sqlite3_bind_int64(stmt_, i, value.toInteger()); break;
        case db::Value::Kind::Text: {
            const QByteArray utf8 = value.toText().toUtf8();
            sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_double(stmt_, i, value.toFloat()); break;
        }
    }
    // Reads every row and every value in it, as the module's query does (a
    // result only stepped through is never taken out of SQLite), the
    // cheapest way: one sqlite3_column_value per cell, which alone takes
    // the connection's mutex.
    int run()
    {
        int rows = 0;
        const int columns = sqlite3_column_count(stmt_);
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                sqlite3_value* v = sqlite3_column_value(stmt_, c);
                switch (sqlite3_value_type(v)) {
                case SQLITE_INTEGER: seen_ += double(sqlite3_value_int64(v)); break;
                case SQLITE_FLOAT: seen_ += sqlite3_value_double(v); break;
                case SQLITE_TEXT: seen_ += double(sqlite3_value_text(v)[0]) + sqlite3_value_bytes(v); break;
                case SQLITE_BLOB: seen_ += sqlite3_value_blob(v) ? sqlite3_value_bytes(v) : 0; break;
                default: break;
                }
            }
        }
        sqlite3_reset(stmt_);
        return rows;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    double seen_ = 0;
};

void bindPanelDefaults(RawStatement& s, double today)
{
    const std::pair<const char*, double> values[] = {
        {":produto", 0}, {":hoje", today}, {":dia_ini", 0}, {":dia_fim", 9999}, {":filtra_sif", 0}, {":bloq", 0},
        {":tendal", 1}, {":desossa", 1}, {":miudo", 1}, {":subproduto", 1}, {":empresa", 0}, {":agrupa_sif", 0},
        {":agrupa_validade", 0}, {":filtra_data_base", 0}};
    for (const auto& [name, value] : values)
        s.bind(name, value);
}

double serverToday(sqlite3* db)
{
    RawStatement s(db, QStringLiteral("SELECT host_sysdate()"));
    sqlite3_step(s.get());
    return sqlite3_column_double(s.get(), 0);
}

// The adapter's translation of the query's current text, with its current
// values, stepped on raw sqlite3: what the module adds beyond the adapter.
int runTranslated(sqlite3* db, sql::OracleTranslator& translator, const db::Query& q)
{
    const auto translation = translator.translate(q.text(), db);
    RawStatement s(db, translation->statements.last());
    for (int p = 1; p <= sqlite3_bind_parameter_count(s.get()); ++p)
        s.bind(sqlite3_bind_parameter_name(s.get(), p), q.param(QString::fromUtf8(sqlite3_bind_parameter_name(s.get(), p)).mid(1)));
    return s.run();
}

void explain(sqlite3* db, sql::OracleTranslator& translator, const db::Query& q)
{
    if (qEnvironmentVariableIsEmpty("EST03_BENCH_EXPLAIN"))
        return;
    const QString sql = translator.translate(q.text(), db)->statements.last();
    std::printf("%s\n", qPrintable(sql));
    RawStatement s(db, "EXPLAIN QUERY PLAN " + sql);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        std::printf("  %d %d %s\n", sqlite3_column_int(s.get(), 0), sqlite3_column_int(s.get(), 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 3)));
}

int readAll(db::Query& q)
{
    int rows = 0;
    for (q.first(); !q.eof(); q.next())
        ++rows;
    return rows;
}

// A result as comparable text: one line per row, columns in the given
// order, numbers to ten significant digits (sums taken in another order
// differ in the last bits), lines sorted (rows equal in the ORDER BY keys
// may come in either order).
using Rows = QStringList;

QString canonical(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 10); }

Rows moduleRows(db::Query& q, const QStringList& columns)
{
    std::vector<int> index;
    for (const QString& c : columns)
        index.push_back(q.fieldIndex(c));
    Rows rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i : index) {
            const db::Value v = q.currentValue(i);
            cells << (v.isNull() ? QStringLiteral("null") : v.kind() == db::Value::Kind::Text ? u'\'' + v.toText() : canonical(v.toFloat()));
        }
        rows << cells.join(u'|');
    }
    rows.sort();
    return rows;
}

Rows rawRows(sqlite3_stmt* s, const QStringList& columns)
{
    std::vector<int> index;
    for (const QString& c : columns)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (c.compare(QString::fromUtf8(sqlite3_column_name(s, i)), Qt::CaseInsensitive) == 0)
                index.push_back(i);
    Rows rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList cells;
        for (int i : index) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_NULL: cells << QStringLiteral("null"); break;
            case SQLITE_TEXT: cells << u'\'' + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))); break;
            default: cells << canonical(sqlite3_column_double(s, i)); break;
            }
        }
        rows << cells.join(u'|');
    }
    sqlite3_reset(s);
    rows.sort();
    return rows;
}

// The hand-written form must give the module's columns and rows before its
// time means anything; a difference is printed and the break left out.
bool sameResult(db::Query& q, RawStatement& raw, const QString& statement)
{
    QStringList columns, rawNames, missing, extra;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns << q.columnName(i).toLower();
    for (int i = 0; i < sqlite3_column_count(raw.get()); ++i)
        rawNames << QString::fromUtf8(sqlite3_column_name(raw.get(), i)).toLower();
    for (const QString& c : columns)
        if (!rawNames.contains(c))
            missing << c;
    for (const QString& c : rawNames)
        if (!columns.contains(c))
            extra << c;
    if (!missing.isEmpty() || !extra.isEmpty() || rawNames.size() != columns.size()) {
        std::printf("%s: hand-written columns differ (missing %s; extra %s)\n", qPrintable(statement),
                    qPrintable(missing.join(u',')), qPrintable(extra.join(u',')));
        return false;
    }
    const Rows mine = moduleRows(q, columns), theirs = rawRows(raw.get(), columns);
    if (benchstock::sameRows(mine, theirs))
        return true;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()) && shown < 3; ++i)
        if (!benchstock::sameRow(mine.value(i), theirs.value(i))) {
            std::printf("%s: rows differ (%lld against %lld) at %lld:\n  module %s\n  hand   %s\n", qPrintable(statement),
                        static_cast<long long>(mine.size()), static_cast<long long>(theirs.size()), static_cast<long long>(i),
                        qPrintable(mine.value(i)), qPrintable(theirs.value(i)));
            ++shown;
        }
    std::printf("  columns: %s\n", qPrintable(columns.join(u'|')));
    return false;
}

// The values the run bound, under the same names; :hoje is the server's day.
void bindAsTheRun(RawStatement& raw, const db::Query& q, double today)
{
    for (int p = 1; p <= sqlite3_bind_parameter_count(raw.get()); ++p) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(raw.get(), p)).mid(1);
        if (name == u"hoje")
            raw.bindAt(p, db::Value::fromFloat(today));
        else if (q.hasParam(name))
            raw.bindAt(p, q.param(name));
        else {
            std::fprintf(stderr, "hand-written parameter :%s has no value in the run\n", qPrintable(name));
            std::exit(1);
        }
    }
}

// Every summary: the variant of each break, opened as the report opens it.
// In each run the module's way, its translation on raw sqlite3 and the
// hand-written query take turns, starting in turn.
void benchSummaries(db::Database& database, sqlite3* db, sql::OracleTranslator& translator, double today, int runs)
{
    const QStringList only = qEnvironmentVariable("EST03_BENCH_BREAKS").split(u',', Qt::SkipEmptyParts);
    for (int b = 0; b < stock::kBreakCount; ++b) {
        if (!only.isEmpty() && !only.contains(QString::number(b)))
            continue;
        stock::StockFilters filters;
        filters.cmbQuebra = stock::breakAt(b);
        filters.rgTipoRelatorio = stock::Sintetico;
        const stock::RunState state;
        const QString statement = QString::fromLatin1(stock::variantFor(filters.cmbQuebra).mainQuery);
        int moduleRows = 0, translatedRows = 0;
        std::unique_ptr<stock::PreparedReport> last;
        const auto moduleWay = [&] {
            last.reset();
            last = stock::openVariant(database, filters, state);
            moduleRows = readAll(last->mainQuery());
        };
        moduleWay(); // the first open translates; a report pays that once
        explain(db, translator, last->mainQuery());
        std::unique_ptr<RawStatement> raw;
        if (const QString text = handwritten::summary(filters.cmbQuebra); !text.isEmpty()) {
            raw = std::make_unique<RawStatement>(db, text);
            bindAsTheRun(*raw, last->mainQuery(), today);
            if (!qEnvironmentVariableIsEmpty("EST03_BENCH_EXPLAIN")) {
                RawStatement plan(db, "EXPLAIN QUERY PLAN " + text);
                bindAsTheRun(plan, last->mainQuery(), today);
                std::printf("hand-written:\n%s\nits plan:\n", qPrintable(QString(text).replace(u'\n', u' ')));
                while (sqlite3_step(plan.get()) == SQLITE_ROW)
                    std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3)));
            }
            if (!sameResult(last->mainQuery(), *raw, statement + u' ' + stock::breakCaption(filters.cmbQuebra)))
                raw.reset();
        }
        std::vector<std::function<void()>> sides{moduleWay,
                                                 [&] { translatedRows = runTranslated(db, translator, last->mainQuery()); }};
        if (raw)
            sides.push_back([&] { raw->run(); });
        std::vector<std::vector<double>> ms(sides.size());
        for (int r = 0; r < runs; ++r)
            for (std::size_t k = 0; k < sides.size(); ++k) {
                const std::size_t side = (k + std::size_t(r)) % sides.size();
                ms[side].push_back(timedMs(sides[side]));
            }
        const auto ratio = [&](std::size_t side) {
            std::vector<double> r;
            for (int i = 0; i < runs; ++i)
                r.push_back(ms[0][i] / ms[side][i]);
            return median(r);
        };
        QString line = QStringLiteral("%1 %2 module %3 ms (%4 rows); its translation on raw sqlite3 %5x")
                           .arg(statement, -17)
                           .arg(stock::breakCaption(filters.cmbQuebra) + u':', -46)
                           .arg(median(ms[0]), 7, 'f', 1)
                           .arg(moduleRows)
                           .arg(ratio(1), 0, 'f', 2);
        if (translatedRows != moduleRows)
            line += QStringLiteral(" (%1 rows!)").arg(translatedRows);
        if (raw)
            line += QStringLiteral("; best over the base tables (same rows) %1 ms, ratio %2x (target 1.1x)")
                        .arg(median(ms[2]), 0, 'f', 1)
                        .arg(ratio(2), 0, 'f', 2);
        else
            line += QStringLiteral("; no best form with the same rows");
        line += QStringLiteral("; peak %1 MiB; load %2").arg(peakMiB(), 0, 'f', 0).arg(loadAverage());
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
}

// The contract report's analytic list, re-opened by its handler for each of
// 1,000 summary rows as the detail band does.
void benchContractList(db::Database& database, sqlite3* db, double today, int runs)
{
    constexpr int kOpens = 1000;
    stock::StockFilters filters;
    filters.cmbQuebra = stock::Break::Contrato;
    filters.rgTipoRelatorio = stock::Analitico;
    const stock::RunState state;
    auto report = stock::openVariant(database, filters, state);
    db::Query& summary = report->mainQuery();
    db::Query* list = report->analyticList();
    std::vector<std::pair<double, db::Value>> keys;
    for (summary.first(); !summary.eof(); summary.next())
        keys.emplace_back(summary.fieldByName("SEQUENCIAL_PRODUTO").value().toFloat(),
                          summary.fieldByName("ID_ORDEM_VENDA").value());
    if (keys.empty() || !list) {
        std::printf("no contract rows: label list not measured\n");
        return;
    }
    long long moduleLabels = 0, handLabels = 0;
    const auto moduleWay = [&] {
        moduleLabels = 0;
        summary.first();
        for (int i = 0; i < kOpens; ++i) {
            if (summary.eof())
                summary.first();
            report->reopenLists();
            moduleLabels += readAll(*list);
            summary.next();
        }
    };
    // By hand, each row's query is prepared, bound, read and finalized; a
    // second form keeps both statements prepared and only binds again.
    const QString withText = handwritten::contractList(true), withoutText = handwritten::contractList(false);
    const auto handRow = [&](RawStatement& s, int i) {
        const auto& [produto, contrato] = keys[std::size_t(i) % keys.size()];
        bindPanelDefaults(s, today);
        s.bind(":produto", produto);
        s.bind(":contrato", contrato);
        return s.run();
    };
    const auto handWay = [&] {
        handLabels = 0;
        for (int i = 0; i < kOpens; ++i) {
            RawStatement s(db, keys[std::size_t(i) % keys.size()].second.isNull() ? withoutText : withText);
            handLabels += handRow(s, i);
        }
    };
    RawStatement withContract(db, withText), withoutContract(db, withoutText);
    const auto reboundWay = [&] {
        for (int i = 0; i < kOpens; ++i)
            handRow(keys[std::size_t(i) % keys.size()].second.isNull() ? withoutContract : withContract, i);
    };
    moduleWay();
    const Paired p = interleave(runs, moduleWay, handWay);
    const Paired rebound = interleave(runs, moduleWay, reboundWay);
    std::printf("load %s; ", qPrintable(loadAverage()));
    std::printf("Q_ContratoAna re-opened %d times over %zu summary rows: module %.1f ms (%.3f ms per open, %lld labels);"
                " hand-written query per row %.1f ms (%.3f ms each, %lld labels), ratio %.2fx (target 1.5x, 2 ms per open);"
                " hand-written kept prepared and bound again %.1f ms (%.3f ms each), ratio %.2fx\n",
                kOpens, keys.size(), median(p.module), median(p.module) / kOpens, moduleLabels, median(p.other),
                median(p.other) / kOpens, handLabels, p.ratio(), median(rebound.other), median(rebound.other) / kOpens,
                rebound.ratio());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList plants;
    for (int i = 1; i < argc; ++i)
        plants << QString::fromLocal8Bit(argv[i]);
    if (plants.isEmpty())
        plants << QStringLiteral("200000") << QStringLiteral("1000000");
    const int runs = envInt("EST03_BENCH_RUNS", 5);
    std::printf("paired runs per line: %d\n", runs);
    for (const QString& plant : plants) {
        bool isCount = false;
        const qint64 labels = plant.toLongLong(&isCount);
        const QString path = isCount ? benchplant::cachedPlant(labels, QStringLiteral("BENCH-ROLE-PW")) : plant;
        std::printf("== %s (%.0f MiB)\n", qPrintable(path), QFileInfo(path).size() / 1048576.0);
        hostdb::SqliteHandle handle = hostdb::openDatabase(path);
        sqlite3* db = handle.get();
        const double today = serverToday(db);
        {
            db::Database database(QString::fromLatin1(module::kDatabaseName));
            auto translator = std::make_shared<sql::OracleTranslator>();
            database.setTranslator(translator);
            database.attachHandle(db);
            if (qEnvironmentVariableIsEmpty("EST03_BENCH_LIST_ONLY")) {
                benchSummaries(database, db, *translator, today, runs);
                std::printf("peak memory after the summaries: %.0f MiB\n", peakMiB());
            }
            benchContractList(database, db, today, runs);
            std::printf("peak memory after the list: %.0f MiB\n", peakMiB());
        }
        std::fflush(stdout);
    }
    return 0;
}
