// The box-label sub-reports: under a summary row, the row's labels four to
// a line, of one of two kinds (production date and label number, or label
// number and weight); and the detail handler that decides, row by row,
// which lists print and re-opens their statements for the row.
#pragma once

#include "reports/stock/core/Filters.h"

#include "platform/report/Layout.h"

namespace db {
class Query;
}

namespace stock {

class PreparedReport;

enum class LabelKind { DateAndLabel, LabelAndWeight };

struct LabelListDesign {
    QString name;          // the sub-report control
    LabelKind kind = LabelKind::DateAndLabel;
    QString title;         // empty: the list has no title band
    QString numberCaption = QStringLiteral("Etiqueta");
    double top = 4;        // below the row's values
};

// Adds the list to the detail band; below: the list it prints under.
report::SubReport& addLabelList(report::Band& detail, const LabelListDesign& design, db::Query* list,
                                report::SubReport* below = nullptr);

// The title label of a list (null when it has none).
report::Label* labelListTitle(report::SubReport& list);

struct DetailControls {
    report::SubReport* first = nullptr;  // the analytic list
    report::SubReport* second = nullptr; // the addressed list; null where the layout has none
    report::Label* firstTitle = nullptr; // null: left as designed
};

// Before every row of the main statement: the analytic list prints for the
// analytic type, the addressed one when grouped as well; their statements
// are re-opened for the row, and only then.
void applyDetail(const DetailControls& controls, const StockFilters& filters, PreparedReport& prepared);

} // namespace stock
