// The command line of est03-report: each filter option as the window's field
// would hold it, the connection's options, the output format and file.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace stock::cli {

struct Options {
    QString database;
    QString user;
    std::optional<double> currentCompany;
    StockFilters filters;
    bool listBreaks = false;
    bool listPresets = false; // --list-presets
    QString format = QStringLiteral("csv");
    QString output; // empty: standard output
    bool quiet = false; // no progress on stderr
    // --mail-to: the written file is also sent to these plain addresses.
    QStringList mailTo;
    QString subject; // --subject; empty: the report's title and the break
};

struct UsageError {
    QString message;
};

// Throws UsageError for anything the command line does not take.
Options parseOptions(const QStringList& arguments);
QString usageText();

} // namespace stock::cli
