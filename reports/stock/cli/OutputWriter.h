// An output format of est03-report: what it writes of a prepared report.
// The formats are chosen by name; a format that needs the report's layouts
// (a PDF) plugs in here beside the CSV ones.
#pragma once

#include "reports/stock/core/ReportRun.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

namespace stock::cli {

class OutputWriter {
public:
    virtual ~OutputWriter() = default;
    // Whether the format shows the label lists, which need an analytic report.
    virtual bool needsLabelLists() const { return false; }
    // Writes the whole output; throws on a failure (the caller then keeps no file).
    virtual void write(PreparedReport& report, QIODevice& out) = 0;
};

// The writer of a format name; null for an unknown name.
std::unique_ptr<OutputWriter> writerFor(const QString& format);
QStringList formatNames();

} // namespace stock::cli
