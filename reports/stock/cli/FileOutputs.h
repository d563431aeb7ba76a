// The output formats of est03-report that write a file of their own through
// the report's layouts (the spreadsheet), beside the CSV writers: they need
// a file name and the run's database, and tell their progress as they go.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace stock::cli {

// Told where the writing stands ("linha 300 de 5.000"); returning false cancels.
using StatusFn = std::function<bool(const QString& status)>;

class FileOutput {
public:
    virtual ~FileOutput() = default;
    // Writes path whole or not at all; false when cancelled. Throws on a failure.
    virtual bool write(PreparedReport& report, db::Database& database, const QString& path, const StatusFn& status) = 0;
};

// The writer of a file format; null for a name that is none (or whose
// layouts are not part of the build).
std::unique_ptr<FileOutput> fileOutputFor(const QString& format);
QStringList fileFormatNames();

// The format an output file's name asks for: "pdf", "xlsx" or "csv" by its
// extension; empty for any other.
QString formatOfFileName(const QString& path);

} // namespace stock::cli
