// Sheet plan: columns from the detail band's data texts, captions and
// headings matched to them by position on the page header.
#include "reports/stock/sheet/SheetPlan.h"

#include "reports/stock/sheet/BandTexts.h"

#include "platform/report/Controls.h"
#include "platform/report/Layout.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace stock {

namespace {

double centre(const QRectF& r) { return r.left() + r.width() / 2; }
bool within(double x, double left, double width) { return x >= left - 0.5 && x <= left + width + 0.5; }

// Fields that some group footer or the summary sums.
std::set<QString> totalledFields(report::Layout& layout)
{
    std::set<QString> out;
    auto scan = [&](report::Band& band) {
        for (const auto& c : band.controls())
            if (auto* calc = dynamic_cast<report::DBCalc*>(c.get());
                calc && calc->visible && calc->kind == report::CalcKind::Sum && !calc->dataField.isEmpty())
                out.insert(calc->dataField.toUpper());
    };
    for (const auto& g : layout.groups())
        scan(g->footer);
    scan(layout.summary);
    return out;
}

QString section(QString s, bool integerGrouping)
{
    // The engine writes "#,0"; a spreadsheet wants the grouping as "#,##0".
    if (integerGrouping)
        s.replace(QStringLiteral("#,0"), QStringLiteral("#,##0"));
    return s;
}

} // namespace

QString spreadsheetFormat(const QString& displayFormat, bool blankWhenZero)
{
    if (displayFormat.isEmpty())
        return blankWhenZero ? QStringLiteral("General;-General;") : QString();
    QString f = displayFormat;
    const bool isDate = f.contains(QLatin1String("yy"), Qt::CaseInsensitive) || f.contains(QLatin1String("dd"), Qt::CaseInsensitive);
    if (isDate) {
        f.replace(QLatin1String("nn"), QLatin1String("mm"), Qt::CaseInsensitive); // minutes
        return f;
    }
    QStringList sections = f.split(u';');
    for (QString& s : sections)
        s = section(s, true);
    if (blankWhenZero) {
        if (sections.size() == 1)
            sections << QStringLiteral("-") + sections[0];
        if (sections.size() == 2)
            sections << QString();
        else
            sections[2].clear();
    }
    return sections.join(u';');
}

SheetPlan planSheet(report::Layout& layout, const std::vector<report::TextItem>& header)
{
    SheetPlan plan;
    const std::set<QString> totals = totalledFields(layout);
    std::vector<report::DBText*> data;
    for (const auto& c : layout.detail.controls())
        if (auto* t = dynamic_cast<report::DBText*>(c.get()); t && t->visible && !t->dataField.isEmpty())
            data.push_back(t);
    std::stable_sort(data.begin(), data.end(), [](auto* a, auto* b) { return a->left < b->left; });
    for (report::DBText* t : data) {
        SheetColumn col;
        col.field = t->dataField;
        col.format = spreadsheetFormat(t->displayFormat, t->blankWhenZero);
        col.total = totals.count(t->dataField.toUpper()) > 0;
        col.left = t->left;
        col.width = t->width;
        plan.columns.push_back(col);
    }

    // Captions: the lowest header text standing over each column.
    double captionTop = -1;
    for (SheetColumn& col : plan.columns) {
        const report::TextItem* best = nullptr;
        for (const report::TextItem& t : header)
            if (within(centre(t.rect), col.left, col.width) && t.rect.width() <= col.width + 8
                && (!best || t.rect.top() > best->rect.top()))
                best = &t;
        if (best) {
            col.caption = best->text.simplified();
            captionTop = std::max(captionTop, best->rect.top());
        }
    }
    if (captionTop < 0) {
        plan.summary = textRows(header);
        return plan;
    }
    // Column-group headings: the row just above the captions, each heading
    // over the columns whose centres it spans.
    std::vector<report::TextItem> above;
    for (const report::TextItem& t : header)
        if (t.rect.top() < captionTop - 1.0)
            above.push_back(t);
    double headingTop = -1;
    for (const report::TextItem& t : above)
        if (t.rect.top() >= captionTop - 9.0)
            headingTop = std::max(headingTop, t.rect.top());
    if (headingTop >= 0) {
        for (const report::TextItem& t : above) {
            if (std::abs(t.rect.top() - headingTop) > 1.0)
                continue;
            ColumnGroup g{t.text.simplified(), -1, -1};
            for (int i = 0; i < int(plan.columns.size()); ++i) {
                const SheetColumn& col = plan.columns[std::size_t(i)];
                if (within(col.left + col.width / 2, t.rect.left(), t.rect.width())) {
                    g.first = g.first < 0 ? i : g.first;
                    g.last = i;
                }
            }
            // A heading sits over its columns; a wide text that merely
            // crosses them (an option row of the summary) is none.
            if (g.first >= 0 && t.rect.left() >= plan.columns[std::size_t(g.first)].left - 3
                && t.rect.right() <= plan.columns[std::size_t(g.last)].left + plan.columns[std::size_t(g.last)].width + 3)
                plan.groups.push_back(g);
        }
        std::sort(plan.groups.begin(), plan.groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const double summaryEnd = (plan.groups.empty() ? captionTop : headingTop) - 1.0;
    std::vector<report::TextItem> rest;
    for (const report::TextItem& t : header)
        if (t.rect.top() < summaryEnd)
            rest.push_back(t);
    plan.summary = textRows(std::move(rest));
    return plan;
}

SheetPlan planLayoutSheet(report::Layout& layout, report::Pipeline* pipeline, const QDateTime& printTime)
{
    report::Band& header = layout.pageHeader;
    if (header.beforePrint)
        header.beforePrint(header);
    return planWalkedSheet(layout, pipeline, printTime);
}

SheetPlan planWalkedSheet(report::Layout& layout, report::Pipeline* pipeline, const QDateTime& printTime)
{
    const std::vector<report::TextItem> pageTexts = renderBandTexts(layout.pageHeader, pipeline, printTime);
    SheetPlan plan = planSheet(layout, pageTexts);
    // Some layouts print their column captions in a group header, under each
    // group's heading, instead of once on the page: take them from the
    // innermost group header that has them, as its handler sets them.
    const auto hasCaptions = [](const SheetPlan& p) {
        return std::any_of(p.columns.begin(), p.columns.end(), [](const SheetColumn& c) { return !c.caption.isEmpty(); });
    };
    for (int g = int(layout.groups().size()) - 1; g >= 0 && !hasCaptions(plan); --g) {
        report::Band& band = layout.groups()[std::size_t(g)]->header;
        if (band.beforePrint)
            band.beforePrint(band);
        SheetPlan fromGroup = planSheet(layout, renderBandTexts(band, pipeline, printTime));
        if (hasCaptions(fromGroup)) {
            fromGroup.summary = textRows(pageTexts);
            plan = std::move(fromGroup);
        }
    }
    return plan;
}

} // namespace stock
