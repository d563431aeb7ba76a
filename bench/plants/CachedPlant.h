// Generated plants for the benchmarks, kept between runs: a plant of a
// million labels takes minutes to make. A kept plant whose tables, views and
// indexes are no longer what the stand-in creates is made again, so a run
// never times statements against yesterday's indexes.
#pragma once

#include <QString>

namespace benchplant {

// The path of a plant of the given number of labels in EST03_BENCH_CACHE
// (default /tmp/est03-bench), made with rolePassword when it is missing or
// out of date.
QString cachedPlant(qint64 labels, const QString& rolePassword);

} // namespace benchplant
