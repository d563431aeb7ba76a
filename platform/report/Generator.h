// Page generation: walks the main pipeline of a layout and lays out its bands
// into a Document, honouring groups (breaks, nesting, header reprints,
// keep-together, page-number restarts), calculations, suppressed repeats and
// column sub-reports.
#pragma once

#include "platform/report/DisplayList.h"

#include <QDateTime>
#include <functional>

namespace report {

class Layout;

// Told the number of pages generated so far; returning false cancels.
using ProgressFn = std::function<bool(int pagesGenerated)>;

// Receives each page once it can no longer change; the page's items are
// released right after, so a device can write pages as they come.
using PageSink = std::function<void(const Document& doc, int pageIndex)>;

struct GenerateOptions {
    ProgressFn progress;
    QDateTime printDateTime; // invalid: now
    PageSink pageDone;       // none: every page stays in the document
};

enum class GenerateStatus { Completed, Cancelled };

// Fills doc (emptied first) with the pages of layout. A cancelled run leaves
// the pages finished so far. Failures of band events propagate.
GenerateStatus generatePages(Layout& layout, Document& doc, const GenerateOptions& options);

} // namespace report
