#include "reports/stock/output/Output.h"

#include "reports/stock/output/CsvWriters.h"

#include "platform/db/Query.h"
#include "platform/io/OutputTarget.h"
#include "platform/report/Report.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/StockReport.h"
#include "reports/stock/sheet/ReportSheet.h"

#include <QFileInfo>
#include <memory>
#include <stdexcept>

namespace stock::output {

namespace {

QDateTime printTimeOf(const Job& job, const report::Report& report)
{
    if (job.printTime.isValid())
        return job.printTime;
    return report.clock ? report.clock() : QDateTime::currentDateTime();
}

// The layout as the preview shows it, its pages streamed to the target as they are made.
bool writePdf(Job& job, io::OutputTarget& target)
{
    report::Report& report = job.run.report();
    const QDateTime time = printTimeOf(job, report);
    report.clock = [time] { return time; };
    report.progress = [&job](int pages) { return job.tell({Progress::Unit::Page, pages, 0}); };
    return report.writePdf(target);
}

bool writeSheet(Job& job, io::OutputTarget& target)
{
    report::Report& report = job.run.report();
    SheetOptions options;
    options.printTime = printTimeOf(job, report);
    options.progress = [&job](int done, int total) { return job.tell({Progress::Unit::Row, done, total}); };
    return writeReportSheet(report.layout(), target, options);
}

// For scripts that audit a run: under a header, one line per row of the
// main statement with its boxes (CAIXAS) and the labels its lists hold,
// read in one pass through one snapshot; the last line holds the totals
// ("TOTAL", the rows' boxes, every label listed).
bool writeTally(Job& job, io::OutputTarget& target)
{
    QIODevice& out = target.device();
    PreparedReport& report = job.prepared;
    db::Query& q = report.mainQuery();
    const int total = q.recordCount();
    const int caixas = q.fieldIndex(QStringLiteral("CAIXAS"));
    auto count = [](db::Query* list) {
        qint64 n = 0;
        if (list)
            for (list->first(); !list->eof(); list->next())
                ++n;
        return n;
    };
    auto line = [&out](const QString& text) {
        const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
        if (out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the output: " + out.errorString().toStdString());
    };
    line(QStringLiteral("ROW,CAIXAS,LISTED"));
    qint64 boxes = 0, listed = 0;
    int row = 0;
    for (q.first(); !q.eof(); q.next()) {
        report.reopenLists();
        const qint64 rowBoxes = caixas < 0 ? 0 : q.currentInteger(caixas);
        const qint64 rowListed = count(report.analyticList()) + count(report.addressedList());
        boxes += rowBoxes;
        listed += rowListed;
        line(QStringLiteral("%1,%2,%3").arg(++row).arg(rowBoxes).arg(rowListed));
        if (!job.tell({Progress::Unit::Row, row, total}))
            return false;
    }
    line(QStringLiteral("TOTAL,%1,%2").arg(boxes).arg(listed));
    return true;
}

} // namespace

const std::vector<Format>& formats()
{
    static const std::vector<Format> table{
        {"csv", "csv", false, false, writeCsvRows},
        {"csv-labels", "csv", true, false, writeCsvLabels},
        {"pdf", "pdf", false, true, writePdf},
        {"xlsx", "xlsx", false, true, writeSheet},
        {"csv-tally", "csv", true, false, writeTally},
    };
    return table;
}

QStringList formatNames()
{
    QStringList names;
    for (const Format& f : formats())
        names << QString::fromLatin1(f.name);
    return names;
}

const Format* formatNamed(const QString& name)
{
    for (const Format& f : formats())
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

const Format* formatOfFileName(const QString& path)
{
    // The first format of an extension is its plain one: a .csv file holds the rows.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const Format& f : formats())
        if (suffix == QLatin1String(f.extension))
            return &f;
    return nullptr;
}

bool writeReport(const Format& format, Job& job, io::OutputTarget& target)
{
    if (!format.write(job, target))
        return false;
    target.commit();
    return true;
}

bool writeReport(const Format& format, Job& job, const QString& path)
{
    if (path.isEmpty())
        return writeReport(format, job, *io::OutputTarget::standardOutput());
    io::OutputTarget target(path);
    return writeReport(format, job, target);
}

} // namespace stock::output
