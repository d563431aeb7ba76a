// The CSV formats: the main statement's rows, and one line per label of the
// analytic and addressed lists under each row. UTF-8, comma-separated, a
// header line of column names, numbers with a dot, dates as YYYY-MM-DD (with
// HH:MM:SS when the time is not midnight).
#pragma once

#include "reports/stock/output/Output.h"

#include "platform/db/Value.h"

namespace stock::output {

QString csvField(const db::Value& value);

// Each writes the whole output to target's device; false when cancelled.
bool writeCsvRows(Job& job, io::OutputTarget& target);
bool writeCsvLabels(Job& job, io::OutputTarget& target);

} // namespace stock::output
