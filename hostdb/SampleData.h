// The sample-data generator: a plausible meat plant with the given number of
// labels, the same for the same seed, scale and day.
#pragma once

#include <QDate>
#include <cstdint>

struct sqlite3;

namespace hostdb {

struct SampleOptions {
    std::int64_t labels = 10000;
    std::uint64_t seed = 1;
    // The plant's "today": production, packing and exit dates lie in the
    // year before it.
    QDate today = QDate::currentDate();
};

// Fills an empty schema (before finishSchema) in one transaction.
void generateSampleData(sqlite3* db, const SampleOptions& options);

} // namespace hostdb
