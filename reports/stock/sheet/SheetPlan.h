// How a grid layout becomes a sheet: its detail columns in their order with
// the captions and column-group headings printed above them, the formats of
// their values, which columns the group footers and the summary total, and
// the page header above the headings (the filter summary). Read off the
// layout as built, after its page-header event has run.
#pragma once

#include "reports/stock/sheet/BandTexts.h"

#include <QString>
#include <vector>

namespace report {
class Layout;
}

namespace stock {

struct SheetColumn {
    QString field;   // of the main pipeline
    QString caption; // printed over the column; empty when none
    QString format;  // spreadsheet number or date format; empty: General
    bool total = false;
    double left = 0; // mm, for matching headings to columns
    double width = 0;
};

struct ColumnGroup {
    QString heading; // "Não Endereçadas"
    int first = 0;   // columns, inclusive
    int last = 0;
};

struct SheetPlan {
    std::vector<TextRow> summary; // the page header above the headings, top to bottom
    std::vector<SheetColumn> columns;
    std::vector<ColumnGroup> groups;
};

// header: the page header's texts as printed (renderBandTexts).
SheetPlan planSheet(report::Layout& layout, const std::vector<report::TextItem>& header);

// The plan of a layout's sheet: the page header's texts as printed (its
// handler run first), or, for a layout whose captions stand in a group
// header, that header's; the filter summary always from the page header.
SheetPlan planLayoutSheet(report::Layout& layout, report::Pipeline* pipeline, const QDateTime& printTime);
// The same inside the engine's walk, which has run the page header's event:
// the header as that event left it.
SheetPlan planWalkedSheet(report::Layout& layout, report::Pipeline* pipeline, const QDateTime& printTime);

// The spreadsheet form of an engine display format ("#,0.000;-#,0.000" is
// "#,##0.000;-#,##0.000"); blankWhenZero adds an empty zero section, so a
// zero cell shows nothing and still adds up.
QString spreadsheetFormat(const QString& displayFormat, bool blankWhenZero);

} // namespace stock
