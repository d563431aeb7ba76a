// What the product and separation-lot layouts share: stock per production
// date under a heading group whose header carries the column captions, a
// "Total" per group and a "Total Geral", and label lists of the
// label-and-weight kind of which the first has no title.
#pragma once

#include "reports/stock/layouts/LayoutBuilders.h"
#include "reports/stock/layouts/PageFrame.h"

namespace stock {

struct DatedColumn {
    QString caption;       // its control is named after the value's, with "Titulo"
    double captionLeft = 0;
    QString field;
    QString valueName;
    QString format;        // display format; empty: as returned
    double valueLeft = 0;
    double width = 0;
    bool blankWhenZero = false;
    report::Align align = report::Align::Left;
};

struct DatedDesign {
    QString title;
    QString group;
    QString breakField;
    std::vector<DatedColumn> columns;
    QString firstList, secondList;
};

// The layout with its page frame, group (header items left for the caller),
// detail, totals and lists; the header handler is the caller's.
struct DatedLayout {
    std::unique_ptr<report::Report> report;
    Frame frame;
    report::Group* group = nullptr;
    double headerItemTop = 6.35;
};
DatedLayout buildDatedLayout(const DatedDesign& design, const LayoutContext& context);

} // namespace stock
