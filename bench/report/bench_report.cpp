// A thousand-page dense report to PDF through the engine, against the floor:
// the same rows, texts and positions drawn straight onto a QPdfWriter by a
// plain loop. Prints both times, their ratio and the memory the engine used.
#include "platform/report/Report.h"

#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace report;

namespace {

constexpr int kColumns = 12;
constexpr int kRowsPerGroup = 40;
constexpr double kRowHeight = 3.5;
constexpr double kHeaderHeight = 10;
constexpr double kFooterHeight = 5;
constexpr double kGroupHeaderHeight = 5;
constexpr double kGroupFooterHeight = 4;
// The columns fill the A4 width less the two side margins: 210 - 2 * 6.35 = 197.3 mm, so each of
// the twelve gets about 16.44 mm.
constexpr double kColumnWidth = 197.3 / kColumns;

// The high-water mark of the process, which Linux gives in kilobytes. It does not fall when memory
// is freed, so two readings show growth between them and the order of the measurements matters.
long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

const QString kFormat = QStringLiteral("#,0.000;-#,0.000");

// Describes to the engine the page that drawFloor draws by hand. The band heights come from the
// shared constants, but bounds, font sizes and the title are written out in both places; change
// them together, or the ratio compares two different reports.
void buildLayout(Layout& l, db::Query& q)
{
    l.pipeline = std::make_unique<Pipeline>(QStringLiteral("ppDBPipeline_Bench"), &q);
    l.pageHeader.height = kHeaderHeight;
    auto& title = l.pageHeader.add<Label>(QStringLiteral("ppTitle"), QStringLiteral("Estoque Físico (Sintético)"));
    title.setBounds(0, 0, 197.3, 6);
    title.font.pointSize = 14;
    title.font.bold = true;
    l.pageHeader.add<Line>(QStringLiteral("ppLine")).setBounds(0, 8, 197.3, 0);
    Group& g = l.addGroup(QStringLiteral("ppGroup1"));
    g.breakField = QStringLiteral("G");
    g.header.height = kGroupHeaderHeight;
    auto& gh = g.header.add<DBText>(QStringLiteral("ppGroupText"), QStringLiteral("G"));
    gh.setBounds(0, 0.5, 40, 4);
    gh.font.bold = true;
    g.footer.height = kGroupFooterHeight;
    l.detail.height = kRowHeight;
    for (int c = 0; c < kColumns; ++c) {
        auto& t = l.detail.add<DBText>(QStringLiteral("ppCol%1").arg(c), QStringLiteral("C%1").arg(c));
        t.setBounds(c * kColumnWidth, 0, kColumnWidth, kRowHeight);
        t.font.pointSize = 6;
        t.align = Align::Right;
        t.displayFormat = kFormat;
        // The counterpart of the v != 0 test in drawFloor. It does get used: 997 is prime, so in
        // row 997 every generated column is zero and the whole row of numbers stays blank.
        t.blankWhenZero = true;
        auto& sum = g.footer.add<DBCalc>(QStringLiteral("ppSum%1").arg(c), QStringLiteral("C%1").arg(c));
        sum.setBounds(c * kColumnWidth, 0, kColumnWidth, kGroupFooterHeight);
        sum.font.pointSize = 6;
        sum.font.bold = true;
        sum.align = Align::Right;
        sum.displayFormat = kFormat;
        // Ties the sum to one group, as sums.fill(0) does in drawFloor; both sides print totals
        // per group, not running ones.
        sum.resetGroup = g.name();
    }
    l.pageFooter.height = kFooterHeight;
    auto& page = l.pageFooter.add<SystemVariable>(QStringLiteral("ppPage"), SystemVarKind::PageNumberDesc);
    page.setBounds(150, 0.5, 47.3, 4);
    page.align = Align::Right;
}

// The floor: the same bands laid out by hand.
int drawFloor(db::Query& q, const QString& file)
{
    const QLocale locale = db::FormatSettings::current().locale;
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins the painter's origin is the corner of the sheet, so left and top must be
    // added to each position by hand.
    writer.setPageMargins(QMarginsF());
    QPainter p(&writer);
    // Device units per millimetre: 600 / 25.4 is about 23.62, which makes a 3.5 mm row about 82.7
    // units high. All layout below is in millimetres and is converted just before drawing.
    const double px = writer.resolution() / 25.4;
    auto font = [&](double pt, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(pt);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    const QFont titleFont = font(14, true), rowFont = font(6, false), boldFont = font(6, true), footFont = font(8, false);
    // The bottom is the limit for the body bands and also where the page footer starts: 297 - 6.35
    // - 5 = 285.65 mm. The body starts at 16.35 mm, which leaves 269.3 mm per page; a full group
    // takes 5 + 40 * 3.5 + 4 = 149 mm, so groups regularly run over a page break.
    const double left = 6.35, top = 6.35, bottom = 297 - 6.35 - kFooterHeight;
    int pages = 1;
    double y = 0;
    auto rect = [&](double x, double yy, double w, double h) { return QRectF(x * px, yy * px, w * px, h * px); };
    auto header = [&] {
        p.setFont(titleFont);
        p.drawText(rect(left, top, 197.3, 6), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Estoque Físico (Sintético)"));
        p.drawLine(QPointF(left * px, (top + 8) * px), QPointF((left + 197.3) * px, (top + 8) * px));
        y = top + kHeaderHeight;
    };
    auto footer = [&] {
        p.setFont(footFont);
        p.drawText(rect(left + 150, bottom + 0.5, 47.3, 4), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Página %1").arg(pages));
    };
    QString group;
    auto groupHeader = [&] {
        p.setFont(boldFont);
        p.drawText(rect(left, y + 0.5, 40, 4), Qt::AlignLeft | Qt::AlignTop, group);
        y += kGroupHeaderHeight;
    };
    // As the engine does, a group that goes on over a page break gets its header again.
    auto room = [&](double h, bool inGroup = true) {
        // The order matters: the footer prints the current page number, so it comes before the
        // increment, and header sets y back to the top, so it comes before the group header, which
        // draws at y and moves it down.
        if (y + h > bottom) {
            footer();
            writer.newPage();
            ++pages;
            header();
            if (inGroup)
                groupHeader();
        }
    };
    auto number = [&](double v) {
        QLocale l = locale;
        return l.toString(v, 'f', 3);
    };
    header();
    std::array<double, kColumns> sums{};
    // Makes room first, so totals that no longer fit move to a new page under the repeated header
    // of their group. That header is drawn from group, which must therefore still hold the old
    // name when this runs.
    auto groupFooter = [&] {
        room(kGroupFooterHeight);
        p.setFont(boldFont);
        for (int c = 0; c < kColumns; ++c)
            p.drawText(rect(left + c * kColumnWidth, y, kColumnWidth, kGroupFooterHeight), Qt::AlignRight | Qt::AlignTop, number(sums[std::size_t(c)]));
        y += kGroupFooterHeight;
        sums.fill(0);
    };
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        const QString g = q.field(0).asString();
        // Closes the previous group while group and sums still belong to it; the first row has no
        // group to close.
        if (r > 0 && g != group)
            groupFooter();
        if (r == 0 || g != group) {
            // Passes false because the header of the new group follows directly; with true, a page
            // break here would first repeat the header of the group that has just ended.
            room(kGroupHeaderHeight, false);
            group = g;
            groupHeader();
        }
        room(kRowHeight);
        p.setFont(rowFont);
        for (int c = 0; c < kColumns; ++c) {
            // Field 0 is the group name, so column c is field c + 1. The value goes into the sum
            // even when it is zero and not drawn.
            const double v = q.field(c + 1).asFloat();
            sums[std::size_t(c)] += v;
            if (v != 0)
                p.drawText(rect(left + c * kColumnWidth, y, kColumnWidth, kRowHeight), Qt::AlignRight | Qt::AlignTop, number(v));
        }
        y += kRowHeight;
    }
    // A group is closed by the first row of the next one, so the last group needs its footer here.
    // The last page likewise has had no page break to draw its footer.
    groupFooter();
    footer();
    p.end();
    return pages;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin while it is being
    // constructed; offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Both sides must format numbers alike: drawFloor reads its locale from this same setting.
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 70000;

    sqlite3* handle = nullptr;
    sqlite3_open(":memory:", &handle);
    {
        db::Database database(QStringLiteral("Bench_Base"));
        database.attachHandle(handle);
        QString columns;
        // Column c holds (i * (c + 3) % 997) * 1.25. For C0, row 1 gives 3.75 and row 400 gives
        // 1200 % 997 = 203, so 253.75: the values vary, yet are the same on each run.
        for (int c = 0; c < kColumns; ++c)
            columns += QStringLiteral(", (i * %1 % 997) * 1.25 AS C%2").arg(c + 3).arg(c);
        db::Query q(&database);
        // The integer division puts rows 1 to 40 in Grupo 0 and row 41 in Grupo 1, so the default
        // 70000 rows make 1750 groups. The rows come out in rising i, which keeps each group
        // together; both sides start a group when the name changes.
        q.setText(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "SELECT 'Grupo ' || ((i - 1) / %2) AS G%3 FROM n").arg(rows).arg(kRowsPerGroup).arg(columns));
        q.open();
        QTemporaryDir dir;

        // Floor and engine alternate, twice each, and the faster run of each
        // counts: the machine is shared, and a single run swings.
        const long rssBefore = peakRssKb();
        qint64 floorMs = -1;
        qint64 engineMs = -1;
        int floorPages = 0;
        long rssFloor = 0;
        long rssEngine = 0;
        Report report(QStringLiteral("ppReport_Bench"));
        buildLayout(report.layout(), q);
        report.settings.deviceType = DeviceType::PDFFile;
        report.settings.outputFileName = dir.filePath("engine.pdf");
        QElapsedTimer timer;
        for (int round = 0; round < 2; ++round) {
            timer.restart();
            floorPages = drawFloor(q, dir.filePath("floor.pdf"));
            const qint64 f = timer.elapsed();
            // The -1 marks that no round has run yet, so the first time is taken as it is and
            // later ones can only lower it.
            floorMs = floorMs < 0 ? f : std::min(floorMs, f);
            rssFloor = peakRssKb();
            timer.restart();
            report.print(); // what a caller of the PDFFile device runs: pages written as generated
            const qint64 e = timer.elapsed();
            engineMs = engineMs < 0 ? e : std::min(engineMs, e);
            rssEngine = peakRssKb();
        }
        // The screen device keeps every page for the viewer.
        timer.restart();
        // Runs last because the peak never goes down: the pages kept here would otherwise hide
        // what the PDF device itself used.
        report.generate();
        const qint64 generateMs = timer.elapsed();
        const long rssScreen = peakRssKb();

        std::printf("rows: %d\n", rows);
        std::printf("floor  (QPdfWriter loop) : %d pages, %lld ms, %lld bytes\n", floorPages, (long long)floorMs,
                    (long long)QFile(dir.filePath("floor.pdf")).size());
        std::printf("engine (PDFFile device)  : %d pages, %lld ms, %lld bytes\n", report.pageCount(), (long long)engineMs,
                    (long long)QFile(dir.filePath("engine.pdf")).size());
        // A floor run under one millisecond reads as 0; counting it as 1 keeps the division
        // defined.
        std::printf("ratio engine / floor     : %.2f (target <= 1.5)\n", double(engineMs) / double(std::max<qint64>(1, floorMs)));
        std::printf("generation for the screen: %lld ms, display list %.1f MB for %d pages\n", (long long)generateMs,
                    report.document().memoryUsed() / 1048576.0, report.pageCount());
        std::printf("peak RSS                 : %.1f MB at start, %.1f MB after the floor, %.1f MB after the PDF device, "
                    "%.1f MB with the screen's display list\n",
                    rssBefore / 1024.0, rssFloor / 1024.0, rssEngine / 1024.0, rssScreen / 1024.0);
    }
    // The braces above end the report, the query and the database object before this point, since
    // sqlite3_close refuses a connection that still has unfinalized statements.
    sqlite3_close(handle);
    return 0;
}
