// Every way a prepared stock report reaches a file: one table of formats
// (csv, csv-labels, pdf, xlsx: name, extension, writer) and one function
// that writes a report in a format to a target under the output rules of
// io::OutputTarget. The window's export, est03-report, the tests and the
// benchmarks all write through it.
#pragma once

#include "reports/stock/layouts/StockReport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Database;
}
namespace io {
class OutputTarget;
}
namespace report {
class Report;
}

namespace stock {

class PreparedReport;

namespace output {

// Where the writing stands: pages made (total unknown, 0) or rows written of total.
struct Progress {
    enum class Unit { Page, Row };
    Unit unit;
    int done;
    int total;
};

struct Job {
    explicit Job(StockRun& stockRun) : run(stockRun), prepared(stockRun.prepared()), database(stockRun.database()) {}

    // The run and its report: a writer that needs the layout asks the run,
    // which builds it once.
    StockRun& run;
    PreparedReport& prepared;
    db::Database& database;
    // The printing date and time the pages and sheet show; invalid: the
    // report's clock, else now.
    QDateTime printTime;
    // Told as the writing goes; returning false cancels it.
    std::function<bool(const Progress&)> progress;

    bool tell(const Progress& p) const { return !progress || progress(p); }
};

struct Format {
    const char* name;      // the --format name
    const char* extension; // of a file in the format, without the dot
    // The label lists under each row, which only an analytic run has.
    bool needsLabelLists;
    // A document for a file rather than a stream of lines: est03-report
    // writes it only to a file it is given.
    bool binary;
    // Writes the whole report to the target's device (committing is the
    // caller's); false when cancelled. Throws on a failure.
    bool (*write)(Job& job, io::OutputTarget& target);
};

const std::vector<Format>& formats();
QStringList formatNames();
// Null when no format has that name, or the file name no format's extension.
const Format* formatNamed(const QString& name);
const Format* formatOfFileName(const QString& path);

// Writes the report in format to target and commits it. False when
// cancelled: nothing then replaces the target. Throws on a failure, with
// the target as it was.
bool writeReport(const Format& format, Job& job, io::OutputTarget& target);
// The same to the file at path; an empty path is standard output.
bool writeReport(const Format& format, Job& job, const QString& path);

} // namespace output
} // namespace stock
