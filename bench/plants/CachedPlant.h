// Generated plants for the benchmarks, kept between runs: a plant of a
// million labels takes minutes to make. A kept plant whose tables, views and
// indexes are no longer what the stand-in creates is made again, so a run
// never times statements against yesterday's indexes.
#pragma once

#include <QDate>
#include <QString>

namespace benchplant {

// The path of a plant of the given number of labels in EST03_BENCH_CACHE
// (default /tmp/est03-bench), made with rolePassword when it is missing or
// out of date.
QString cachedPlant(qint64 labels, const QString& rolePassword);
// The same with the sample made for a fixed day (its file name bears the
// day), so that another copy of the plant made from the same day, such as
// one on a server, holds the very same labels.
QString cachedPlant(qint64 labels, const QString& rolePassword, const QDate& today);

} // namespace benchplant
