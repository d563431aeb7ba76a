// Page generation: walks the main pipeline of a layout and lays out its bands
// into a Document, honouring groups (breaks, nesting, header reprints,
// keep-together, page-number restarts), calculations, suppressed repeats and
// column sub-reports.
#pragma once

#include "DisplayList.h"

#include <QDateTime>
#include <functional>

namespace report {

class Layout;

// Told the number of pages generated so far; returning false cancels.
using ProgressFn = std::function<bool(int pagesGenerated)>;

struct GenerateOptions {
    ProgressFn progress;
    QDateTime printDateTime; // invalid: now
};

enum class GenerateStatus { Completed, Cancelled };

// Fills doc (emptied first) with the pages of layout. A cancelled run leaves
// the pages finished so far. Failures of band events propagate.
GenerateStatus generatePages(Layout& layout, Document& doc, const GenerateOptions& options);

} // namespace report
