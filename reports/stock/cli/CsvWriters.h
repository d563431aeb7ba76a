// The CSV formats: the main statement's rows, and one line per label of the
// analytic and addressed lists under each row. UTF-8, comma-separated, a
// header line of column names, numbers with a dot, dates as YYYY-MM-DD (with
// HH:MM:SS when the time is not midnight).
#pragma once

#include "reports/stock/cli/OutputWriter.h"

#include "platform/db/Value.h"

namespace db {
class Query;
}

namespace stock::cli {

QString csvField(const db::Value& value);

class CsvRowsWriter final : public OutputWriter {
public:
    void write(PreparedReport& report, QIODevice& out) override;
};

class CsvLabelsWriter final : public OutputWriter {
public:
    bool needsLabelLists() const override { return true; }
    void write(PreparedReport& report, QIODevice& out) override;
};

} // namespace stock::cli
