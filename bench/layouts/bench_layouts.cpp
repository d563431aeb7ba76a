// The analytic contract report of a generated plant (200,000 labels unless a
// count is given) written to PDF by the shipped path: the run's variant, the
// layout with its handlers, a label list re-opened per summary row, the
// engine streaming pages to the file. The floor does the same work without
// the module: every statement the shipped path executed, replayed with its
// values on raw sqlite3 and stepped to the end, and the same page texts and
// lines drawn straight onto a QPdfWriter. Prints both, their ratio, pages
// per second and the peak memory after a quarter and after the whole plant.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/output/Output.h"
#include "reports/stock/layouts/StockReport.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Session.h"
#include "module/data/QueryHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/PagePainter.h"
#include "platform/sql/OracleTranslator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Every statement text executed on the handle, with its values in place.
void recordStatement(QStringList& out, sqlite3_stmt* statement)
{
    if (char* sql = sqlite3_expanded_sql(statement)) {
        out << QString::fromUtf8(sql);
        sqlite3_free(sql);
    }
}

struct Plant {
    QTemporaryDir dir;
    hostdb::SqliteHandle handle;
    std::unique_ptr<db::Database> database;
};

std::unique_ptr<Plant> makePlant(qint64 labels)
{
    auto p = std::make_unique<Plant>();
    const QString path = p->dir.filePath(QStringLiteral("plant.db"));
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("BENCH-ROLE-PW");
    options.sample.labels = labels;
    hostdb::createDatabase(path, options);
    p->handle = hostdb::openDatabase(path);
    p->database = std::make_unique<db::Database>(QString::fromLatin1(module::kDatabaseName));
    p->database->setTranslator(std::make_shared<sql::OracleTranslator>());
    p->database->attachHandle(p->handle.get());
    return p;
}

stock::StockFilters analyticContract()
{
    stock::StockFilters f;
    f.cmbQuebra = stock::Break::Contrato;
    f.rgTipoRelatorio = stock::Analitico;
    return f;
}

struct Shipped {
    double seconds = 0;
    int pages = 0;
    QStringList statements;
};

Shipped runShipped(Plant& plant, const QString& pdf)
{
    Shipped out;
    hostdb::Session* session = hostdb::sessionOf(plant.handle.get());
    session->statementObserver = [&out](sqlite3_stmt* s) { recordStatement(out.statements, s); };
    QElapsedTimer t;
    t.start();
    stock::RunState state;
    state.cabecalhoSIF = state.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    stock::StockRun run(stock::openVariant(*plant.database, analyticContract(), state), *plant.database);
    stock::output::Job job{run};
    job.progress = [&out](const stock::output::Progress& p) {
        out.pages = p.done;
        return true;
    };
    stock::output::writeReport(*stock::output::formatNamed("pdf"), job, pdf);
    out.seconds = t.nsecsElapsed() / 1e9;
    session->statementObserver = nullptr;
    return out;
}

double replay(sqlite3* db, const QStringList& statements)
{
    QElapsedTimer t;
    t.start();
    qint64 cells = 0;
    for (const QString& sql : statements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                cells += sqlite3_column_bytes(s, c) >= 0;
        sqlite3_finalize(s);
    }
    return cells >= 0 ? t.nsecsElapsed() / 1e9 : 0;
}

// The pages as the engine laid them out, drawn by a plain loop: texts in
// their fonts, lines and rectangles, no engine in between.
double drawStraight(const report::Document& doc, const QString& path)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(1200);
    QPainter painter(&writer);
    const double px = 1200 / 25.4;
    std::vector<QFont> fonts;
    for (const report::FontDescription& f : doc.fonts) {
        QFont font(report::installedFamily(f.family));
        font.setPointSizeF(f.pointSize);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        fonts.push_back(font);
    }
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const report::PageItem& item : doc.pages[p].items) {
            if (const auto* text = std::get_if<report::TextItem>(&item)) {
                painter.setFont(fonts[text->font]);
                const QRectF r(text->rect.left() * px, text->rect.top() * px, text->rect.width() * px,
                               text->rect.height() * px);
                painter.drawText(r, text->align == report::Align::Right ? Qt::AlignRight : Qt::AlignLeft, text->text);
            } else if (const auto* line = std::get_if<report::LineItem>(&item)) {
                painter.drawLine(QLineF(line->line.p1() * px, line->line.p2() * px));
            } else if (const auto* rect = std::get_if<report::RectItem>(&item)) {
                painter.fillRect(QRectF(rect->rect.topLeft() * px, rect->rect.size() * px), rect->fill);
            }
        }
    }
    painter.end();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    const qint64 labels = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200000;
    QTemporaryDir out;

    // A quarter of the plant first: the peak memory after it and after the
    // whole plant tells whether memory grows with the pages.
    long rssQuarter = 0;
    {
        auto quarter = makePlant(labels / 4);
        const Shipped s = runShipped(*quarter, out.filePath(QStringLiteral("quarter.pdf")));
        rssQuarter = peakRssMb();
        std::printf("%lld labels: %d pages in %.2f s (%.1f pages/s), peak memory %ld MB\n",
                    static_cast<long long>(labels / 4), s.pages, s.seconds, s.pages / s.seconds, rssQuarter);
    }
    auto plant = makePlant(labels);
    const Shipped s = runShipped(*plant, out.filePath(QStringLiteral("shipped.pdf")));
    const long rssWhole = peakRssMb();
    std::printf("%lld labels: %d pages in %.2f s (%.1f pages/s), peak memory %ld MB (%+ld MB over a quarter of the labels)\n",
                static_cast<long long>(labels), s.pages, s.seconds, s.pages / s.seconds, rssWhole,
                rssWhole - rssQuarter);

    // The floor: the same statements on raw sqlite3, the same pages drawn straight.
    const double sqlSeconds = replay(plant->handle.get(), s.statements);
    stock::RunState state;
    state.cabecalhoSIF = state.cabecalhoEspecieMovimento = QStringLiteral("<Todos>");
    auto prepared = stock::openVariant(*plant->database, analyticContract(), state);
    auto report = stock::buildStockReport(*prepared, *plant->database);
    report->generate();
    const double drawSeconds = drawStraight(report->document(), out.filePath(QStringLiteral("floor.pdf")));
    const double floor = sqlSeconds + drawSeconds;
    std::printf("floor: %d statements on raw sqlite3 %.2f s + %d pages drawn straight onto QPdfWriter %.2f s = %.2f s\n",
                int(s.statements.size()), sqlSeconds, report->pageCount(), drawSeconds, floor);
    std::printf("shipped / floor: %.2fx (target 2x)\n", s.seconds / floor);
    return 0;
}
