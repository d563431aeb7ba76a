// What a band prints, as text: its controls rendered by the report engine
// for the current row, gathered into rows by their height on the band. The
// spreadsheet takes the filter summary and the group headings from here, so
// it shows what the printed page shows.
#pragma once

#include "platform/report/DisplayList.h"

#include <QDateTime>
#include <vector>

namespace report {
class Band;
class Pipeline;
}

namespace stock {

struct TextRow {
    double top = 0;                      // mm from the band's top
    std::vector<report::TextItem> items; // left to right
    QStringList texts() const;
};

// Renders every visible control of band (sub-reports aside) against pipeline
// (null: no data; data controls then print nothing). Runs no band event.
std::vector<report::TextItem> renderBandTexts(report::Band& band, report::Pipeline* pipeline, const QDateTime& printTime);
// Items in rows: items whose tops lie within tolerance mm of the row's first.
std::vector<TextRow> textRows(std::vector<report::TextItem> items, double tolerance = 1.0);
// The texts of a band read top to bottom, left to right, joined by spaces.
QString bandText(report::Band& band, report::Pipeline* pipeline, const QDateTime& printTime);

} // namespace stock
