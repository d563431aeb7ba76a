/*
 * Builds a stock layout from a DatedDesign: page frame, one group with captions in its header, a
 * detail row, two label lists and totals of boxes and weight. The same column list drives the
 * captions, the values and the sums, which keeps them aligned. The page header's handler and the
 * items above the captions are left to the caller, who gets the frame and the group for that
 * purpose. The prepared report must outlive the result, as the detail handler refers to it.
 */
#include "reports/stock/layouts/DatedLayout.h"

#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/Formats.h"
#include "reports/stock/layouts/LabelLists.h"

namespace stock {

using report::Align;

namespace {

// Columns are picked by field name, so a design without CAIXAS or PESO simply gets no sum for it.
// The prefix keeps the group's sums and the grand totals from sharing control names.
void addSums(report::Band& band, const DatedDesign& d, const QString& resetGroup, const QString& prefix, double top)
{
    for (const DatedColumn& c : d.columns) {
        if (c.field != "CAIXAS" && c.field != "PESO")
            continue;
        auto& sum = band.add<report::DBCalc>(prefix + c.field, c.field);
        sum.resetGroup = resetGroup;
        sum.displayFormat = c.format;
        sum.blankWhenZero = true;
        sum.setBounds(c.valueLeft, top, c.width, lineHeight(8, true));
        sum.font.pointSize = 8;
        sum.font.bold = true;
        sum.align = Align::Right;
    }
}

} // namespace

DatedLayout buildDatedLayout(const DatedDesign& d, const LayoutContext& context)
{
    DatedLayout out;
    out.report = newStockReport(context);
    report::Layout& layout = out.report->layout();
    const double width = layout.page.printableWidth();
    FrameDesign fd;
    fd.title = d.title;
    fd.logoWidth = 42.1;
    fd.logoHeight = 12.4;
    fd.diasEstoqueColon = true;
    out.frame = buildPageFrame(layout, fd);
    addLine(layout.pageHeader, "CabecalhoFim", 0, out.frame.bottom + 0.4, width).shiftRelativeTo = out.frame.anchor;

    report::Group& group = layout.addGroup(d.group);
    group.breakField = d.breakField;
    // Points into the layout that out.report owns, so it is valid only as long as that report.
    out.group = &group;
    report::Band& header = group.header;
    header.height = 18.3;
    const double captionTop = 12.2;
    addLine(header, d.group + "LinhaAcima", 0, captionTop - 0.6, width);
    for (const DatedColumn& c : d.columns) {
        // A right-aligned caption ends where its value ends and spans it.
        const double right = c.valueLeft + c.width;
        // With captionLeft 100, valueLeft 95 and width 20, a right-aligned caption runs from 95 to
        // 115; with captionLeft 90 it runs from 90 to 115. Other alignments start at captionLeft
        // and still end at the value's right edge.
        const double left = c.align == Align::Right ? std::min(c.captionLeft, c.valueLeft) : c.captionLeft;
        addLabel(header, c.valueName + "Titulo", c.caption, left, captionTop, right - left, lineHeight(8, true), 8, true,
                 c.align);
    }
    addLine(header, d.group + "LinhaAbaixo", 0, captionTop + lineHeight(8, true) + 0.4, width);

    report::Band& footer = group.footer;
    footer.height = 6.35;
    addLine(footer, d.group + "TotalLinha", 37.0, 0.4, 80.1 - 37.0);
    addLabel(footer, d.group + "Total", "Total", 0, 1.0, 20, lineHeight(8, true), 8, true);
    addSums(footer, d, d.group, d.group + "Soma", 1.0);

    report::Band& detail = layout.detail;
    const double rowHeight = lineHeight(7);
    detail.height = rowHeight + 0.6;
    for (const DatedColumn& c : d.columns) {
        auto& t = addText(detail, c.valueName, c.field, c.valueLeft, 0.3, c.width, rowHeight, 7, false, c.align);
        t.displayFormat = c.format;
        t.blankWhenZero = c.blankWhenZero;
    }
    DetailControls lists;
    // The lists start just below the row, the second 4 further down and given the first as its
    // predecessor, so the first must be created before it.
    LabelListDesign first{d.firstList, LabelKind::LabelAndWeight, {}};
    first.top = detail.height + 0.2;
    lists.first = &addLabelList(detail, first, context.prepared.analyticList());
    LabelListDesign second{d.secondList, LabelKind::LabelAndWeight, QString::fromUtf8("Endereçadas"), "N."};
    second.top = first.top + 4;
    lists.second = &addLabelList(detail, second, context.prepared.addressedList(), lists.first);
    PreparedReport& prepared = context.prepared;
    detail.beforePrint = [lists, &prepared](report::Band&) { applyDetail(lists, prepared.filters(), prepared); };

    report::Band& summary = layout.summary;
    summary.height = 6.4;
    addLine(summary, "TotalGeralLinha", 0, 0.4, width);
    addLabel(summary, "TotalGeral", "Total Geral", 0, 1.2, 25, lineHeight(8, true), 8, true);
    // The empty reset group makes these sums run over the whole report.
    addSums(summary, d, {}, "TotalGeralSoma", 1.2);
    return out;
}

} // namespace stock
