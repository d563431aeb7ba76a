// est03-report writing the PDF of the synthetic contract report and of the
// analytic line report on generated plants of growing size (20,000 and
// 200,000 labels unless counts are given; 1000000 when asked). For each run:
// wall time, pages, pages per second, the child's peak resident memory (from
// wait4) and its peak anonymous memory (sampled from /proc while it runs).
// The resident peak includes the database file the child maps, which grows
// with the plant; the anonymous peak is the heap, which would grow with the
// pages if they were kept instead of streamed to the file.
//
// The ratio compares the program with a floor built from the raw libraries,
// run the same way as a child process: raw sqlite3 reading every label row of
// the plant once (product, weight, pieces, dates, contract, chamber: the least
// a stock report must read, with no join), plus QPdfWriter drawing the same number of
// pages, each with 60 lines of 10 texts. The floor groups, sums and lays out
// nothing, so the ratio is the price of the adapter, the statements, the
// band engine and the layout over reading and drawing alone.
//
// Every run of est03-report on a file checks the installation's role
// password once (PBKDF2, as strong as the installation keeps it). That check
// is a fixed cost of the connection, not of the report: it is measured apart
// on the same plant and the last column gives the ratio without it.
//
// Plants are kept between runs in EST03_BENCH_CACHE (default /tmp/est03-bench),
// shared with the statement benchmark.
#include "bench/plants/CachedPlant.h"
#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteUtil.h"
#include "platform/db/RuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* const kPassword = "BENCH-ROLE-PW";

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double peakRssMiB = 0;  // wait4's ru_maxrss
    double peakAnonMiB = 0; // RssAnon, sampled
};

double anonMiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Runs program with arguments, the role password in its environment.
ChildRun runChild(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    qputenv("EST03_ROLE_PASSWORD", kPassword);

    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        run.peakAnonMiB = std::max(run.peakAnonMiB, anonMiB(pid));
        usleep(5000);
    }
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakRssMiB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

int pagesOf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The floor, in a child of its own: every label read on raw sqlite3, then
// the pages drawn straight onto a QPdfWriter.
int rawFloor(const QString& plant, int pages, const QString& pdf)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(plant.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sequencial_produto, peso, quantidade, data_producao, data_validade, id_ordem_venda, "
                       "id_camara, expedido, cancelado FROM vorna_pcp__lote_entrada",
                       -1, &s, nullptr);
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sum += sqlite3_column_double(s, c);
    const int salt = int(sum) % 7; // keeps the reading from being optimised away
    sqlite3_finalize(s);
    sqlite3_close(db);

    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(600);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
    const int lineHeight = writer.height() / 64;
    const int column = writer.width() / 10;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        for (int line = 0; line < 60; ++line)
            for (int c = 0; c < 10; ++c)
                painter.drawText(c * column, (line + 2) * lineHeight, QString::number(p * 6000 + line * 10 + c + salt, 'f', 3));
    }
    return painter.end() ? 0 : 1;
}

struct ReportCase {
    const char* title;
    QStringList arguments;
};

} // namespace

// The role check as est03-report's connection makes it, median of three.
double roleCheckSeconds(const QString& plant)
{
    hostdb::SqliteHandle conn = hostdb::openDatabase(plant);
    hostdb::Statement check(conn.get(), QStringLiteral("SELECT host_set_role('VORNA_USER', ?)"));
    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        check.bind(1, QString::fromLatin1(kPassword)).run();
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[1];
}

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--raw") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        db::ensureRuntimeDir();
        QGuiApplication app(argc, argv);
        return rawFloor(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]));
    }
    QCoreApplication app(argc, argv);
    QList<qint64> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toLongLong();
    if (sizes.isEmpty())
        sizes = {20000, 200000};

    const ReportCase cases[] = {
        {"contract, synthetic", {"--break", "contract"}},
        {"line, analytic", {"--break", "line", "--type", "analytic"}},
    };
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    const QString floorPdf = out.filePath(QStringLiteral("floor.pdf"));
    std::printf("%-20s %9s %8s %6s %8s %9s %9s | %8s %9s %6s | %7s %9s\n", "report", "labels", "wall s", "pages",
                "pages/s", "peak MiB", "anon MiB", "floor s", "floor MiB", "ratio", "role s", "w/o role");
    for (qint64 labels : sizes) {
        const QString plant = benchplant::cachedPlant(labels, QString::fromLatin1(kPassword));
        const double role = roleCheckSeconds(plant);
        for (const ReportCase& c : cases) {
            const ChildRun report = runChild(QStringLiteral(EST03_REPORT_PATH),
                                              QStringList{"--db", plant, "-o", pdf, "--quiet"} + c.arguments);
            const int pages = report.ok ? pagesOf(pdf) : 0;
            if (!report.ok || pages == 0) {
                std::printf("%-20s %9lld  est03-report failed\n", c.title, static_cast<long long>(labels));
                continue;
            }
            const ChildRun floor = runChild(QCoreApplication::applicationFilePath(),
                                            {QStringLiteral("--raw"), plant, QString::number(pages), floorPdf});
            std::printf("%-20s %9lld %8.2f %6d %8.1f %9.1f %9.1f | %8.2f %9.1f %6.2f | %7.2f %9.2f\n", c.title,
                        static_cast<long long>(labels), report.seconds, pages, pages / report.seconds, report.peakRssMiB,
                        report.peakAnonMiB, floor.seconds, floor.peakRssMiB, report.seconds / floor.seconds, role,
                        (report.seconds - role) / floor.seconds);
            std::fflush(stdout);
        }
    }
    return 0;
}
