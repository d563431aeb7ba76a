// The stock statements on a PostgreSQL server, on generated plants (200,000
// and 1,000,000 labels unless counts are given as arguments or in
// EST03_BENCH_LABELS, e.g. "20000,200000"), run by run in turns so that
// every side meets the same machine load; each line prints medians of the
// paired ratios, the peak memory so far and the machine's load.
//
//   export EST03_BENCH_PG="host=/tmp/est03-pgdev user=postgres dbname=postgres"
//   build/bench/stock/bench_stock_server_statements [LABELS...]
//
// The connection string (EST03_BENCH_PG, else EST03_TEST_PG; libpq's
// key=value form) names a superuser. For each plant size the bench keeps a
// database e_<labels> (say e_200000; EST03_BENCH_DB_PREFIX sets another
// prefix than e_, for a schema under work): it is reused when present and marked
// complete (its comment names the size, the sample's day and a digest of
// the schema), else dropped and made again with hostdb's server creation.
// The SQLite file of the same plant (same labels, same sample day) is kept
// in EST03_BENCH_CACHE (default /tmp/est03-bench). Both clocks are pinned to
// the sample's day, so both databases answer the same rows.
//
// Sessions: the module's database opens on the server as the superuser with
// the role vorna_user taken at connection start (libpq's options=-c
// role=vorna_user), so every statement runs with the group role's rights
// only, as the module's login role runs after its SET ROLE. The bench does
// not log in as the login role: its password is cluster-wide (any plant
// made on the cluster sets it again) and a development server that trusts
// local connections would not check it anyway, so it would measure nothing
// more.
//
// Lines:
// - every summary (each break's variant opened through the report's own run
//   and read to the end) on the server, against the best PostgreSQL query
//   for it over the base tables (no stock view), which must first give the
//   same columns and rows or it is not timed (target 1.1x), and against the
//   same summary on the SQLite file;
// - the contract report's analytic list, re-opened per summary row (1,000
//   times) with the list prepared once, against one hand-written query
//   prepared once and executed per row through raw libpq.
// EST03_BENCH_RUNS sets the turns per line (default 5), EST03_BENCH_BREAKS=0,1
// measures only those breaks' summaries, EST03_BENCH_EXPLAIN=1 prints
// EXPLAIN ANALYZE of the module's translation and of the hand-written form.
#include "bench/plants/CachedPlant.h"
#include "bench/stock/Measure.h"
#include "bench/stock/SameRows.h"
#include "bench/stock/HandWrittenPg.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"
#include "hostdb/postgres/PgSchema.h"
#include "module/data/QueryHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/core/Variants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

// The day every plant is made for: a fixed one, so that a plant made
// another day (on the server or in the file) holds the same labels.
const QDate kPlantDay(2026, 12, 1);
const QString kRolePassword = QStringLiteral("BENCH-ROLE-PW");

using benchstock::loadAverage;
using benchstock::median;
using benchstock::peakMiB;
using benchstock::timedMs;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

// --- raw libpq -----------------------------------------------------------

// A statement's :name parameters as $n (one number per name, names in lower
// case); text in quotes and the :: cast are left alone.
struct Positional {
    QString text;
    QStringList names;
};

Positional positional(const QString& text)
{
    Positional p;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() - 1 : end;
            p.text += text.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u':' && i + 1 < text.size() && text[i + 1] == u':') {
            p.text += QStringLiteral("::");
            ++i;
        } else if (c == u':' && i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == u'_'))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1).toLower();
            if (!p.names.contains(name))
                p.names << name;
            p.text += u'$' + QString::number(p.names.indexOf(name) + 1);
            i = j - 1;
        } else {
            p.text += c;
        }
    }
    return p;
}

std::optional<QByteArray> pgText(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return std::nullopt;
    case db::Value::Kind::Integer: return QByteArray::number(v.toInteger());
    case db::Value::Kind::Float: return QByteArray::number(v.toFloat(), 'g', 17);
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime:
        return db::dateTimeFromDayNumber(v.toFloat()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    default: return v.toText().toUtf8();
    }
}

using ValueOf = std::function<db::Value(const QString& name)>;

// A statement prepared once on a raw connection; each run binds the values
// again (as text) and reads every cell of every row.
class PgStatement {
public:
    // Given typedBy, each parameter is declared with the type the module's
    // backend gives that value (bigint, numeric, timestamp; a text or a
    // null is left to the server); else every type is the server's guess.
    PgStatement(PGconn* conn, const QString& text, const ValueOf* typedBy = nullptr) : conn_(conn), statement_(positional(text))
    {
        static int counter = 0;
        name_ = "bench_" + QByteArray::number(++counter);
        std::vector<Oid> types;
        for (const QString& name : statement_.names) {
            switch (typedBy ? (*typedBy)(name).kind() : db::Value::Kind::Null) {
            case db::Value::Kind::Integer: types.push_back(20); break;
            case db::Value::Kind::Float: types.push_back(1700); break;
            case db::Value::Kind::Date:
            case db::Value::Kind::DateTime: types.push_back(1114); break;
            default: types.push_back(0); break;
            }
        }
        PGresult* r = PQprepare(conn_, name_.constData(), statement_.text.toUtf8().constData(), int(types.size()), types.data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(QStringLiteral("hand-written query: %1\n%2").arg(QString::fromUtf8(PQerrorMessage(conn_)), statement_.text));
        PQclear(r);
    }
    ~PgStatement()
    {
        PQclear(PQexec(conn_, ("DEALLOCATE " + name_).constData()));
    }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    const Positional& statement() const { return statement_; }

    void bind(const ValueOf& valueOf)
    {
        values_.clear();
        for (const QString& name : statement_.names)
            values_.push_back(pgText(valueOf(name)));
    }
    // The result of one execution; the caller clears it.
    PGresult* exec() const
    {
        std::vector<const char*> pointers;
        for (const auto& v : values_)
            pointers.push_back(v ? v->constData() : nullptr);
        PGresult* r = PQexecPrepared(conn_, name_.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            fail(QStringLiteral("hand-written query failed: %1").arg(QString::fromUtf8(PQresultErrorMessage(r))));
        return r;
    }
    int run()
    {
        PGresult* r = exec();
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                seen_ += PQgetisnull(r, i, c) ? 0 : PQgetlength(r, i, c) + PQgetvalue(r, i, c)[0];
        PQclear(r);
        return rows;
    }

private:
    PGconn* conn_;
    Positional statement_;
    QByteArray name_;
    std::vector<std::optional<QByteArray>> values_;
    double seen_ = 0;
};

PGconn* connectRaw(const QString& conninfo)
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        fail(QStringLiteral("cannot connect: %1").arg(QString::fromUtf8(PQerrorMessage(conn))));
    PQclear(PQexec(conn, "SELECT est03.open_session()"));
    // Each execution planned for its values, as a person tuning these
    // queries would ask: a generic plan cannot see which optional filters
    // are off.
    PQclear(PQexec(conn, "SET plan_cache_mode = force_custom_plan"));
    return conn;
}

QString scalar(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

// --- the plants ------------------------------------------------------------

QString schemaDigest(const QString& sqlitePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(hostdb::pg::createIndexSql().toUtf8());
    const hostdb::SqliteHandle db = hostdb::openDatabase(sqlitePath);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT coalesce(sql, '') FROM sqlite_master ORDER BY type, name", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
    sqlite3_finalize(s);
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The connection string of the server's copy of the plant, made when it is
// missing or incomplete.
QString plantDatabase(qint64 labels)
{
    return qEnvironmentVariable("EST03_BENCH_DB_PREFIX", QStringLiteral("e_")) + QString::number(labels);
}

QString serverPlant(const QString& admin, qint64 labels, const QString& sqlitePath)
{
    const QString name = plantDatabase(labels);
    const QString mark = QStringLiteral("est03 bench plant: %1 labels made for %2, schema %3")
                             .arg(labels)
                             .arg(kPlantDay.toString(Qt::ISODate), schemaDigest(sqlitePath));
    const QString conninfo = admin + QStringLiteral(" dbname=") + name;
    hostdb::pg::Connection conn(admin);
    const auto found = conn.scalar(QStringLiteral("SELECT coalesce(shobj_description(oid, 'pg_database'), '') FROM pg_database"
                                                  " WHERE datname = $1"),
                                   {name});
    if (found && *found == mark)
        return conninfo;
    if (found) {
        std::printf("%s is incomplete or out of date; making it again\n", qPrintable(name));
        conn.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(conn.quoteIdentifier(name)));
    }
    conn.exec(QStringLiteral("CREATE DATABASE %1").arg(conn.quoteIdentifier(name)));
    hostdb::pg::ServerCreateOptions options;
    options.plant.settings.rolePassword = kRolePassword;
    options.plant.sample.labels = labels;
    options.plant.sample.today = kPlantDay;
    const auto result = hostdb::pg::createServerDatabase(conninfo, options);
    conn.exec(QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(conn.quoteIdentifier(name), conn.quoteLiteral(mark)));
    std::printf("made %s: %lld rows, plant %.1f s, server %.1f s\n", qPrintable(name), static_cast<long long>(result.rows),
                result.plantMs / 1000.0, result.serverMs / 1000.0);
    return conninfo;
}

// Both clocks at the sample's day (same time of day as the machine's).
double pinnedOffsetSeconds() { return double(QDate::currentDate().daysTo(kPlantDay)) * 86400.0; }

void pinServerClock(const QString& conninfo)
{
    hostdb::pg::Connection conn(conninfo);
    conn.query(QStringLiteral("UPDATE est03.host_setting SET value = $1 WHERE name = 'clock_offset_seconds'"),
               {QString::number(pinnedOffsetSeconds(), 'f', 0)});
}

// --- comparing results -----------------------------------------------------

QString canonical(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 10); }

QStringList moduleRows(db::Query& q, const QStringList& columns)
{
    std::vector<int> index;
    for (const QString& c : columns)
        index.push_back(q.fieldIndex(c));
    QStringList rows;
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

bool isTextType(Oid type) { return type == 25 || type == 1043 || type == 1042 || type == 19; }
bool isTimeType(Oid type) { return type == 1114 || type == 1184 || type == 1082; }

QStringList rawRows(PGresult* r, const QStringList& columns)
{
    std::vector<int> index;
    for (const QString& c : columns)
        index.push_back(PQfnumber(r, ('"' + c.toUtf8() + '"').constData()));
    QStringList rows;
    for (int row = 0; row < PQntuples(r); ++row) {
        QStringList cells;
        for (int i : index) {
            const QString text = QString::fromUtf8(PQgetvalue(r, row, i));
            if (PQgetisnull(r, row, i))
                cells << QStringLiteral("null");
            else if (isTextType(PQftype(r, i)))
                cells << u'\'' + text;
            else if (isTimeType(PQftype(r, i)))
                cells << canonical(db::dayNumberFromDateTime(QDateTime::fromString(text.left(19), Qt::ISODate)));
            else
                cells << canonical(text.toDouble());
        }
        rows << cells.join(u'|');
    }
    rows.sort();
    return rows;
}

bool sameResult(db::Query& q, PgStatement& raw, const QString& statement)
{
    QStringList columns, rawNames, missing, extra;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns << q.columnName(i).toLower();
    PGresult* r = raw.exec();
    for (int i = 0; i < PQnfields(r); ++i)
        rawNames << QString::fromUtf8(PQfname(r, i)).toLower();
    for (const QString& c : columns)
        if (!rawNames.contains(c))
            missing << c;
    for (const QString& c : rawNames)
        if (!columns.contains(c))
            extra << c;
    bool same = missing.isEmpty() && extra.isEmpty() && rawNames.size() == columns.size();
    if (!same) {
        std::printf("%s: hand-written columns differ (missing %s; extra %s)\n", qPrintable(statement),
                    qPrintable(missing.join(u',')), qPrintable(extra.join(u',')));
    } else {
        const QStringList mine = moduleRows(q, columns), theirs = rawRows(r, columns);
        same = benchstock::sameRows(mine, theirs);
        int shown = 0;
        for (qsizetype i = 0; !same && i < std::max(mine.size(), theirs.size()) && shown < 3; ++i)
            if (!benchstock::sameRow(mine.value(i), theirs.value(i))) {
                std::printf("%s: rows differ (%lld against %lld) at %lld:\n  module %s\n  hand   %s\n", qPrintable(statement),
                            static_cast<long long>(mine.size()), static_cast<long long>(theirs.size()),
                            static_cast<long long>(i), qPrintable(mine.value(i)), qPrintable(theirs.value(i)));
                ++shown;
            }
        if (!same)
            std::printf("  columns: %s\n", qPrintable(columns.join(u'|')));
    }
    PQclear(r);
    return same;
}

// --- plans -----------------------------------------------------------------

bool explaining() { return !qEnvironmentVariableIsEmpty("EST03_BENCH_EXPLAIN"); }

void explainAnalyze(PGconn* conn, const QString& title, const QString& text, const ValueOf& valueOf, bool typed)
{
    PgStatement plan(conn, QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + text, typed ? &valueOf : nullptr);
    plan.bind(valueOf);
    PGresult* r = plan.exec();
    std::printf("%s:\n%s\nits plan:\n", qPrintable(title), qPrintable(text));
    for (int i = 0; i < PQntuples(r); ++i)
        std::printf("  %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
}

int readAll(db::Query& q)
{
    int rows = 0;
    for (q.first(); !q.eof(); q.next())
        ++rows;
    return rows;
}

// The values the run bound, by name; :hoje is the server's clock.
ValueOf asTheRun(const db::Query& q, const db::Value& today)
{
    return [&q, today](const QString& name) {
        if (name == u"hoje")
            return today;
        if (q.hasParam(name))
            return q.param(name);
        if (q.hasParam(name.toUpper()))
            return q.param(name.toUpper());
        fail(QStringLiteral("parameter :%1 has no value in the run").arg(name));
    };
}

struct Sides {
    db::Database& server;
    db::Database& file;
    PGconn* raw;
    sql::OracleTranslator& translator;
    db::Value today;
    int runs;
};

// Every summary: the module's way on the server, the hand-written query on
// the server and the module's way on the file take turns, starting in turn.
void benchSummaries(const Sides& s)
{
    const QStringList only = qEnvironmentVariable("EST03_BENCH_BREAKS").split(u',', Qt::SkipEmptyParts);
    for (int b = 0; b < stock::kBreakCount; ++b) {
        if (!only.isEmpty() && !only.contains(QString::number(b)))
            continue;
        stock::StockFilters filters;
        filters.cmbQuebra = stock::breakAt(b);
        filters.rgTipoRelatorio = stock::Sintetico;
        const stock::RunState state;
        const QString statement = QString::fromLatin1(stock::variantFor(filters.cmbQuebra).mainQuery) + u' '
            + stock::breakCaption(filters.cmbQuebra);
        int serverRows = 0, fileRows = 0;
        std::unique_ptr<stock::PreparedReport> onServer, onFile;
        const auto serverWay = [&] {
            onServer.reset();
            onServer = stock::openVariant(s.server, filters, state);
            serverRows = readAll(onServer->mainQuery());
        };
        const auto fileWay = [&] {
            onFile.reset();
            onFile = stock::openVariant(s.file, filters, state);
            fileRows = readAll(onFile->mainQuery());
        };
        try {
            serverWay(); // the first open translates; a report pays that once
            fileWay();
        } catch (const db::DbError& e) {
            std::printf("%s: fails: %s\n", qPrintable(statement), qPrintable(e.message()));
            continue;
        }
        db::Query& q = onServer->mainQuery();
        if (explaining()) {
            const QString translated = s.translator.translatePostgres(q.text(), s.raw)->statements.last();
            explainAnalyze(s.raw, QStringLiteral("module's translation (parameters typed as the module binds them)"), translated,
                           asTheRun(q, s.today), true);
        }
        std::unique_ptr<PgStatement> raw;
        if (const QString text = handwrittenpg::summary(filters.cmbQuebra); !text.isEmpty()) {
            raw = std::make_unique<PgStatement>(s.raw, text);
            raw->bind(asTheRun(q, s.today));
            if (explaining())
                explainAnalyze(s.raw, QStringLiteral("hand-written"), text, asTheRun(q, s.today), false);
            if (!sameResult(q, *raw, statement))
                raw.reset();
        }
        std::vector<std::function<void()>> sides{serverWay, fileWay};
        if (raw)
            sides.push_back([&] { raw->run(); });
        std::vector<std::vector<double>> ms(sides.size());
        for (int r = 0; r < s.runs; ++r)
            for (std::size_t k = 0; k < sides.size(); ++k) {
                const std::size_t side = (k + std::size_t(r)) % sides.size();
                ms[side].push_back(timedMs(sides[side]));
            }
        const auto ratio = [&](std::size_t side) {
            std::vector<double> r;
            for (int i = 0; i < s.runs; ++i)
                r.push_back(ms[0][i] / ms[side][i]);
            return median(r);
        };
        QString line = QStringLiteral("%1 server %2 ms (%3 rows)").arg(statement + u':', -62).arg(median(ms[0]), 7, 'f', 1).arg(serverRows);
        if (raw)
            line += QStringLiteral("; best over the base tables (same rows) %1 ms, ratio %2x (target 1.1x)")
                        .arg(median(ms[2]), 0, 'f', 1)
                        .arg(ratio(2), 0, 'f', 2);
        else
            line += QStringLiteral("; no best form with the same rows");
        line += QStringLiteral("; on the file %1 ms (%2 rows), server/file %3x")
                    .arg(median(ms[1]), 0, 'f', 1)
                    .arg(fileRows)
                    .arg(ratio(1), 0, 'f', 2);
        line += QStringLiteral("; peak %1 MiB; load %2").arg(peakMiB(), 0, 'f', 0).arg(loadAverage());
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
}

// The contract report's analytic list re-opened by its handler for each of
// 1,000 summary rows, as the detail band does, against one hand-written
// query prepared once and executed per row.
void benchContractList(const Sides& s)
{
    constexpr int kOpens = 1000;
    stock::StockFilters filters;
    filters.cmbQuebra = stock::Break::Contrato;
    filters.rgTipoRelatorio = stock::Analitico;
    const stock::RunState state;
    auto report = stock::openVariant(s.server, filters, state);
    db::Query& summary = report->mainQuery();
    db::Query* list = report->analyticList();
    std::vector<std::pair<db::Value, db::Value>> keys;
    for (summary.first(); !summary.eof(); summary.next())
        keys.emplace_back(summary.fieldByName("SEQUENCIAL_PRODUTO").value(), summary.fieldByName("ID_ORDEM_VENDA").value());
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
    PgStatement withContract(s.raw, handwrittenpg::contractList(true)), withoutContract(s.raw, handwrittenpg::contractList(false));
    const auto handWay = [&] {
        handLabels = 0;
        for (int i = 0; i < kOpens; ++i) {
            const auto& [produto, contrato] = keys[std::size_t(i) % keys.size()];
            PgStatement& st = contrato.isNull() ? withoutContract : withContract;
            st.bind([&](const QString& name) {
                if (name == u"produto")
                    return produto;
                if (name == u"contrato")
                    return contrato;
                if (name == u"hoje")
                    return s.today;
                if (name == u"dia_fim")
                    return db::Value::fromFloat(9999);
                if (name == u"tendal" || name == u"desossa" || name == u"miudo" || name == u"subproduto")
                    return db::Value::fromFloat(1);
                return db::Value::fromFloat(0);
            });
            handLabels += st.run();
        }
    };
    moduleWay();
    handWay();
    std::vector<double> module, hand, ratios;
    for (int r = 0; r < s.runs; ++r) {
        double m = 0, h = 0;
        if (r % 2 == 0) {
            m = timedMs(moduleWay);
            h = timedMs(handWay);
        } else {
            h = timedMs(handWay);
            m = timedMs(moduleWay);
        }
        module.push_back(m);
        hand.push_back(h);
        ratios.push_back(m / h);
    }
    std::printf("Q_ContratoAna re-opened %d times over %zu summary rows: module %.1f ms (%.3f ms per open, %lld labels);"
                " hand-written prepared once, executed per row %.1f ms (%.3f ms each, %lld labels), ratio %.2fx%s;"
                " peak %.0f MiB; load %s\n",
                kOpens, keys.size(), median(module), median(module) / kOpens, moduleLabels, median(hand), median(hand) / kOpens,
                handLabels, median(ratios), moduleLabels == handLabels ? "" : " (label counts differ!)", peakMiB(),
                qPrintable(loadAverage()));
}

QList<qint64> plantSizes(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    if (words.isEmpty())
        words = qEnvironmentVariable("EST03_BENCH_LABELS").split(u',', Qt::SkipEmptyParts);
    if (words.isEmpty())
        words = {QStringLiteral("200000"), QStringLiteral("1000000")};
    QList<qint64> sizes;
    for (const QString& w : words) {
        bool ok = false;
        const qint64 n = w.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            fail(QStringLiteral("not a label count: %1").arg(w));
        sizes << n;
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString admin = qEnvironmentVariable("EST03_BENCH_PG", qEnvironmentVariable("EST03_TEST_PG"));
    if (admin.isEmpty())
        fail(QStringLiteral("set EST03_BENCH_PG (or EST03_TEST_PG) to a superuser's libpq connection string"));
    const QList<qint64> sizes = plantSizes(argc, argv);
    const int runs = std::max(1, qEnvironmentVariableIntValue("EST03_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("EST03_BENCH_RUNS") : 5);
    std::printf("turns per line: %d\n", runs);
    try {
        for (const qint64 labels : sizes) {
            const QString path = benchplant::cachedPlant(labels, kRolePassword, kPlantDay);
            const QString conninfo = serverPlant(admin, labels, path) + QStringLiteral(" options='-c role=vorna_user'");
            pinServerClock(admin + QStringLiteral(" dbname=") + plantDatabase(labels));
            std::printf("== %lld labels: %s and database %s\n", static_cast<long long>(labels), qPrintable(path),
                        qPrintable(plantDatabase(labels)));
            hostdb::SqliteHandle handle = hostdb::openDatabase(path);
            hostdb::setClockOffset(handle.get(), pinnedOffsetSeconds());

            auto translator = std::make_shared<sql::OracleTranslator>();
            db::Database server(QString::fromLatin1(module::kDatabaseName));
            server.setTranslator(translator);
            server.setParams({QStringLiteral("SERVER NAME=") + conninfo});
            server.open();
            db::Database file(QStringLiteral("Data_Base_File"));
            file.setTranslator(std::make_shared<sql::OracleTranslator>());
            file.attachHandle(handle.get());

            PGconn* raw = connectRaw(conninfo);
            const QString now = scalar(raw, "SELECT est03.host_sysdate()");
            const db::Value today = db::Value::fromDateTime(QDateTime::fromString(now, Qt::ISODate));
            const Sides sides{server, file, raw, *translator, today, runs};
            if (qEnvironmentVariableIsEmpty("EST03_BENCH_LIST_ONLY"))
                benchSummaries(sides);
            benchContractList(sides);
            PQfinish(raw);
            std::fflush(stdout);
        }
    } catch (const db::DbError& e) {
        fail(QStringLiteral("error: %1").arg(e.message()));
    }
    return 0;
}
