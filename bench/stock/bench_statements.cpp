// The stock statements on generated plants (200,000 and 1,000,000 labels
// unless counts or database files are given), the module's way against the
// same work written by hand for SQLite, run by run in turns so that both
// sides meet the same machine load; each line prints the median of the
// paired ratios.
//
// Summaries: each break's variant opened through the report's own run
// (designed text, before-open handler, binds by name, adapter, Query) and
// read to the end, against its hand-written query where there is one and
// against the adapter's translation on raw sqlite3 for every statement.
// Label list: the contract report's analytic list re-opened through its
// handler for each of 1,000 summary rows, against one hand-written query
// per row on raw sqlite3.
//
// Generated plants are kept between runs in EST03_BENCH_CACHE (default
// /tmp/est03-bench); EST03_BENCH_RUNS sets the pairs per line (default 5),
// EST03_BENCH_EXPLAIN=1 prints each translation and its query plan, and
// EST03_BENCH_LIST_ONLY=1 skips the summaries and EST03_BENCH_BREAKS=0,1
// measures only those breaks' summaries (by their index in the list).
#include "bench/stock/HandWritten.h"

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
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

template <typename F>
double timedMs(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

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
        if (const int i = sqlite3_bind_parameter_index(stmt_, name)) {
            if (value.isNull())
                sqlite3_bind_null(stmt_, i);
            else
                sqlite3_bind_double(stmt_, i, value.toFloat());
        }
    }
    // Binds the default panel's values and reads every row.
    int run()
    {
        int rows = 0;
        while (sqlite3_step(stmt_) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(stmt_);
        return rows;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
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

QString cachedPlant(qint64 labels)
{
    const QString dir = qEnvironmentVariable("EST03_BENCH_CACHE", QStringLiteral("/tmp/est03-bench"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("plant-%1.db").arg(labels));
    if (QFileInfo::exists(path))
        return path;
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("BENCH-ROLE-PW");
    options.sample.labels = labels;
    const double ms = timedMs([&] { hostdb::createDatabase(path, options); });
    std::printf("generated %lld labels in %.1f s into %s\n", static_cast<long long>(labels), ms / 1000.0, qPrintable(path));
    return path;
}

int readAll(db::Query& q)
{
    int rows = 0;
    for (q.first(); !q.eof(); q.next())
        ++rows;
    return rows;
}

// Every summary: the variant of each break, opened as the report opens it.
// In each run the module's way, its translation on raw sqlite3 and the
// hand-written query (where there is one) take turns, starting in turn.
void benchSummaries(db::Database& database, sqlite3* db, sql::OracleTranslator& translator, double today, int runs)
{
    const std::map<stock::Break, QString> hand{{stock::Break::Contrato, handwritten::contrato()},
                                               {stock::Break::Produto, handwritten::produto()},
                                               {stock::Break::Linha, handwritten::lineSummary(false)},
                                               {stock::Break::DataProducao, handwritten::lineSummary(true)}};
    const QStringList only = qEnvironmentVariable("EST03_BENCH_BREAKS").split(u',', Qt::SkipEmptyParts);
    for (int b = 0; b < stock::kBreakCount; ++b) {
        if (!only.isEmpty() && !only.contains(QString::number(b)))
            continue;
        stock::StockFilters filters;
        filters.cmbQuebra = stock::breakAt(b);
        filters.rgTipoRelatorio = stock::Sintetico;
        const stock::RunState state;
        const QString statement = QString::fromLatin1(stock::variantFor(filters.cmbQuebra).mainQuery);
        int moduleRows = 0, translatedRows = 0, handRows = 0;
        std::unique_ptr<stock::PreparedReport> last;
        const auto moduleWay = [&] {
            last.reset();
            last = stock::openVariant(database, filters, state);
            moduleRows = readAll(last->mainQuery());
        };
        moduleWay(); // the first open translates; a report pays that once
        explain(db, translator, last->mainQuery());
        std::unique_ptr<RawStatement> raw;
        if (auto it = hand.find(filters.cmbQuebra); it != hand.end()) {
            raw = std::make_unique<RawStatement>(db, it->second);
            bindPanelDefaults(*raw, today);
        }
        std::vector<std::function<void()>> sides{moduleWay,
                                                 [&] { translatedRows = runTranslated(db, translator, last->mainQuery()); }};
        if (raw)
            sides.push_back([&] { handRows = raw->run(); });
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
            line += QStringLiteral("; hand-written %1 ms (%2 rows), ratio %3x (target 1.1x)")
                        .arg(median(ms[2]), 0, 'f', 1)
                        .arg(handRows)
                        .arg(ratio(2), 0, 'f', 2);
        else
            line += QStringLiteral("; no hand-written form");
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
        const QString path = isCount ? cachedPlant(labels) : plant;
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
