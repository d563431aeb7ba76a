// The band walker's events, for outputs that are not pages: a spreadsheet or
// a text listing takes the rows, group breaks and sub-report rows of the one
// walk the pages come from, so it cannot disagree with the printed report on
// where a group opens or closes, nor on what the band events changed.
#pragma once

#include "platform/report/Generator.h"

#include <QString>
#include <functional>

namespace report {

class Layout;
class Pipeline;
class SubReport;

// Each call comes right after the band events that print that part of the
// report ran, so the controls hold what the page would show. The pipelines
// stand on the row in question.
class WalkSink {
public:
    virtual ~WalkSink() = default;

    // Before the first row, after the page header's and the title's events.
    virtual void started(Pipeline& main) = 0;
    // A group opens (outer levels first), after its header's event; key is its break value.
    virtual void groupOpened(int level, const QString& key, Pipeline& main) = 0;
    // A main row whose detail band prints, after the detail's event.
    virtual void detail(Pipeline& main) = 0;
    // A sub-report of the detail band with rows, after its title's and column header's events.
    virtual void subReportOpened(SubReport& sub, Pipeline& rows) = 0;
    // One of its rows that prints, after the child detail's event.
    virtual void subReportRow(SubReport& sub, Pipeline& rows) = 0;
    virtual void subReportClosed(SubReport& sub) = 0;
    // A group closes (inner levels first), after its footer's event, on the group's last row.
    virtual void groupClosed(int level, Pipeline& main) = 0;
    // After the summary's and the page footer's events.
    virtual void finished() = 0;
};

// Told, before each main row, its index and the number of rows; returning false cancels.
using RowProgressFn = std::function<bool(int row, int rowCount)>;

struct WalkOptions {
    RowProgressFn progress;
};

// Walks layout as generatePages does (the same band events, group-break rule
// and sub-report runs) without laying out pages, and tells sink what it
// meets. The page bands' events run once, as for a single page; where the
// pages repeat a header (a new page, a keep-together group moved on), the walk
// has nothing to repeat. Failures of band events and of the sink propagate.
GenerateStatus walkReport(Layout& layout, WalkSink& sink, const WalkOptions& options = {});

} // namespace report
