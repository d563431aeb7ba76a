// A band report written as one spreadsheet: the page header's filter summary
// at the top, the column-group headings merged over their columns, the column
// captions under a frozen pane and an auto-filter, one row per row of the
// main pipeline with typed cells in the layout's formats, every group as an
// outline level with its heading row and a subtotal row of formulas, the
// grand total at the end and, where the detail band shows label lists, the
// labels one level deeper. The rows, groups and lists come from the report
// engine's walk, with the band events it runs when the layout prints, so the
// sheet holds what the printed report holds.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace io {
class OutputTarget;
}
namespace report {
class Layout;
}

namespace stock {

struct SheetOptions {
    QString sheetName = QStringLiteral("Estoque");
    QDateTime printTime; // invalid: now
    // Told the main rows done and their count; returning false cancels.
    std::function<bool(int done, int total)> progress;
};

// Writes the report of layout (its pipelines bound to open queries) as one
// workbook into target, which the caller commits. Returns false when
// cancelled: then nothing reached the target.
bool writeReportSheet(report::Layout& layout, io::OutputTarget& target, const SheetOptions& options = {});

} // namespace stock
