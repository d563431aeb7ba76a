// Turns one row of the grid designs into a layout: the page frame, the
// column-group headings and captions, the groups with their headers and
// totals, the detail row with its label lists, the grand totals, and the
// handlers of the page header and the detail band.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/Formats.h"
#include "reports/stock/layouts/LayoutBuilders.h"
#include "reports/stock/layouts/PageFrame.h"

#include "platform/report/TextMetrics.h"

#include <map>

namespace stock {

using report::Align;

// Only size and weight are set, so the measure holds for a control that keeps the default font
// family. Control heights and the steps between header rows are derived from it across the
// layouts.
double lineHeight(double pointSize, bool bold)
{
    report::FontDescription f;
    f.pointSize = pointSize;
    f.bold = bold;
    return report::TextMetrics::lineHeight(f);
}

// The common start of the layouts: a report named after the prepared layout, with a pipeline over
// the main query. The query is passed by address and belongs to the prepared report, which must
// therefore outlive the returned report.
std::unique_ptr<report::Report> newStockReport(const LayoutContext& context)
{
    const QString name = context.prepared.layoutName();
    auto r = std::make_unique<report::Report>(name);
    r->settings.documentName = QStringLiteral("Report");
    r->layout().pipeline = std::make_unique<report::Pipeline>(name + "Pipeline", &context.prepared.mainQuery());
    return r;
}

namespace {

// Starts inverted, so that the first column met sets both edges through min and max.
struct Span {
    double left = 1e9;
    double right = -1e9;
};

std::map<Heading, Span> headingSpans(const GridDesign& d)
{
    std::map<Heading, Span> spans;
    for (const GridColumn& c : d.columns)
        if (c.heading != Heading::None) {
            Span& s = spans[c.heading];
            s.left = std::min(s.left, c.left);
            s.right = std::max(s.right, c.left + c.width);
        }
    return spans;
}

QString headingText(Heading h)
{
    switch (h) {
    case Heading::NaoEnderecadas: return QString::fromUtf8("Não Endereçadas");
    case Heading::Enderecadas: return QString::fromUtf8("Endereçadas");
    case Heading::Total: return QStringLiteral("TOTAL");
    case Heading::None: break;
    }
    return {};
}

bool yellow(Heading h) { return h == Heading::NaoEnderecadas || h == Heading::Total; }

// The light-yellow fills that run down a band under the first and last column groups.
void addFills(report::Band& band, const GridDesign& d, const QString& prefix, double top, double height)
{
    for (const auto& [h, s] : headingSpans(d))
        if (yellow(h))
            addFill(band, prefix + QString::number(int(h)), s.left, top, s.right - s.left, height,
                    format::lightYellow());
}

// An empty result leaves the value as the field returns it, which is the case for AsReturned and
// FieldDate.
QString displayFormat(ColumnFormat f)
{
    switch (f) {
    case ColumnFormat::Count: return format::count();
    case ColumnFormat::Weight: return format::weight();
    case ColumnFormat::Average2: return format::average2();
    case ColumnFormat::Average1: return format::average1();
    case ColumnFormat::AsReturned:
    case ColumnFormat::FieldDate: break;
    }
    return {};
}

// A column's value control; its caption is named after it with "Titulo".
QString columnName(const GridColumn& c, std::size_t index)
{
    // The caption and the value must be named with the same index, as both callers do by counting
    // over d.columns. An unnamed third column is "Coluna2" and its caption "Coluna2Titulo".
    return c.name.isEmpty() ? "Coluna" + QString::number(index) : c.name;
}

// Stacks the heading boxes, the captions and three rules from the bottom of the frame downwards,
// with y as the running top. Heights come from the font sizes of the design, so a larger caption
// moves what follows it.
void addColumnHeader(report::Band& header, const GridDesign& d, const Frame& frame, double width)
{
    double y = frame.bottom;
    std::vector<report::Control*> added;
    added.push_back(&addLine(header, "TitulosAcima", 0, y, width));
    const double headingH = lineHeight(d.headingSize, true) + 0.4;
    for (const auto& [h, s] : headingSpans(d)) {
        auto& box = addFill(header, "Grupo" + QString::number(int(h)), s.left, y + 0.4, s.right - s.left, headingH,
                            yellow(h) ? format::lightYellow() : QColor(Qt::white), true);
        auto& text = addLabel(header, "GrupoTitulo" + QString::number(int(h)), headingText(h), s.left, y + 0.6,
                              s.right - s.left, headingH - 0.4, d.headingSize, true, Align::Center);
        added.push_back(&box);
        added.push_back(&text);
    }
    y += headingH + 0.8;
    added.push_back(&addLine(header, "TitulosMeio", 0, y, width));
    const double captionH = lineHeight(d.captionSize);
    for (std::size_t i = 0; i < d.columns.size(); ++i) {
        const GridColumn& c = d.columns[i];
        added.push_back(&addLabel(header, columnName(c, i) + "Titulo", c.caption, c.left, y + 0.4, c.width, captionH,
                                  d.captionSize, false, c.align));
    }
    y += captionH + 0.8;
    added.push_back(&addLine(header, "TitulosAbaixo", 0, y, width));
    // Ties each control collected above to the frame's anchor; a control added to this header
    // later must be put in the list too.
    for (report::Control* c : added)
        c->shiftRelativeTo = frame.anchor;
}

void addGroupHeader(report::Group& group, const GridGroup& g, double width)
{
    report::Band& band = group.header;
    band.height = g.headerHeight;
    // A group without items gets no fill and no line either, which suits groups that exist just
    // for their break.
    if (g.items.empty())
        return;
    if (g.headerFill)
        addFill(band, g.name + "Fundo", 0, 0.4, width, g.headerHeight - 0.8, format::veryLightGrey());
    const double h = lineHeight(g.itemSize, true);
    int i = 0;
    for (const GroupItem& item : g.items) {
        // The counter also advances for items with a name of their own, so a generated name tells
        // the position: the third item of ppGroup1 is "ppGroup1Item2".
        const QString name = item.name.isEmpty() ? g.name + "Item" + QString::number(i) : item.name;
        ++i;
        // The order of the tests decides the kind of control: memo first, then field, then
        // caption. An item that has both a field and a caption prints the field.
        if (item.memo) {
            auto& memo = band.add<report::Memo>(name);
            memo.dataField = item.field;
            memo.wrap = report::WrapMode::AnyCharacter;
            memo.setBounds(item.left, g.itemTop, item.width, h);
            memo.font.pointSize = g.itemSize;
            memo.font.bold = item.bold;
        } else if (!item.field.isEmpty()) {
            addText(band, name, item.field, item.left, g.itemTop, item.width, h, g.itemSize, item.bold, item.align);
        } else {
            addLabel(band, name, item.caption, item.left, g.itemTop, item.width, h, g.itemSize, item.bold, item.align);
        }
    }
    if (g.lineUnder)
        addLine(band, g.name + "Linha", 0, g.headerHeight - 0.4, width);
}

// A row of sums under the numeric columns, reset at a group or never.
void addTotals(report::Band& band, const GridDesign& d, const QString& resetGroup, const QString& prefix, double top)
{
    // A totalsSize of zero means that the totals are as large as the detail text.
    const double size = d.totalsSize > 0 ? d.totalsSize : d.detailSize;
    const double h = lineHeight(size, true);
    int i = 0;
    for (const GridColumn& c : d.columns) {
        // Counted before the skip, so the number is the column's position from 1, not the number
        // of the sum. After code and description, the first total in ppGroup1 is "ppGroup1Soma3".
        ++i;
        if (!c.total)
            continue;
        auto& sum = band.add<report::DBCalc>(prefix + QString::number(i), c.field);
        sum.resetGroup = resetGroup;
        sum.displayFormat = displayFormat(c.format);
        sum.blankWhenZero = true;
        sum.setBounds(c.left, top, c.width, h);
        sum.font.pointSize = size;
        sum.font.bold = true;
        sum.align = c.align;
    }
}

void addGroupFooter(report::Group& group, const GridGroup& g, const GridDesign& d, double width)
{
    report::Band& band = group.footer;
    band.height = g.footerHeight;
    // The footer keeps its height even when it has no totals, so a design that wants no gap must
    // set footerHeight to 0 as well.
    if (!g.totals)
        return;
    if (g.footerFill)
        addFill(band, g.name + "RodapeFundo", 0, 0.4, width, g.footerHeight - 0.8, format::veryLightGrey());
    addFills(band, d, g.name + "RodapeFaixa", 0.4, g.footerHeight - 0.8);
    addLine(band, g.name + "RodapeLinha", 0, 0.2, width);
    // The sums reset at the group's own name, which must be the one passed to addGroup.
    addTotals(band, d, g.name, g.name + "Soma", 1.2);
}

void addSummary(report::Layout& layout, const GridDesign& d, double width)
{
    report::Band& band = layout.summary;
    band.height = 6.4;
    addFills(band, d, "TotalFaixa", 0.4, 5.6);
    addLine(band, "TotalAcima", 0, 0.2, width);
    if (!d.summaryCaption.isEmpty())
        addLabel(band, "TotalRotulo", d.summaryCaption, 0, 1.2, 20, lineHeight(7, true), 7, true);
    // No reset group: these sums run to the end of the report.
    addTotals(band, d, {}, "TotalGeral", 1.2);
    addLine(band, "TotalAbaixo", 0, 6.2, width);
}

} // namespace

// Assembles the report in the order that the parts depend on: the page before the width, the frame
// before the column headings, the groups before their footers are collected, and the detail row
// before the lists placed under it.
std::unique_ptr<report::Report> buildGridReport(const GridDesign& d, const LayoutContext& context)
{
    auto r = newStockReport(context);
    report::Layout& layout = r->layout();
    // The orientation has to be set before the width is read, because rules, fills and headers are
    // sized from it.
    layout.page.landscape = d.landscape;
    const double width = layout.page.printableWidth();
    const StockFilters& filters = context.prepared.filters();
    const bool synthetic = filters.rgTipoRelatorio != Analitico;

    FrameDesign fd;
    fd.title = d.designedTitle;
    fd.diasEstoqueColon = d.diasEstoqueColon;
    fd.diasEstoqueDesign = d.diasEstoqueDesign;
    fd.disponivelCaption = d.disponivelCaption;
    fd.usuarioField = d.usuarioField;
    fd.emissaoCaption = d.emissaoCaption;
    const Frame frame = buildPageFrame(layout, fd);
    addColumnHeader(layout.pageHeader, d, frame, width);

    // Groups are added in the order of the design, so the outer group must be listed first.
    for (const GridGroup& g : d.groups) {
        report::Group& group = layout.addGroup(g.name);
        group.breakField = g.breakField;
        group.breakControl = g.breakControl;
        group.keepTogether = g.keepTogether;
        group.resetPageNumber = g.restartPageNumbers;
        group.reprintHeaderAboveFooter = g.reprintHeaderAboveFooter;
        group.reprintHeaderOnNewPage = g.reprintHeaderOnNewPage;
        addGroupHeader(group, g, width);
        addGroupFooter(group, g, d, width);
    }

    // The detail row.
    report::Band& detail = layout.detail;
    double rowHeight = 0;
    for (const GridColumn& c : d.columns)
        rowHeight = std::max(rowHeight, lineHeight(c.pointSize > 0 ? c.pointSize : d.detailSize));
    detail.height = rowHeight + 0.6;
    addFills(detail, d, "DetalheFaixa", 0, detail.height);
    std::vector<report::DBText*> supplierRepeats;
    for (std::size_t i = 0; i < d.columns.size(); ++i) {
        const GridColumn& c = d.columns[i];
        auto& t = addText(detail, columnName(c, i), c.field, c.left, 0.3, c.width, rowHeight,
                          c.pointSize > 0 ? c.pointSize : d.detailSize, false, c.align);
        t.displayFormat = displayFormat(c.format);
        t.blankWhenZero = c.blankWhenZero;
        // Under the supplier rules repeats are suppressed in the synthetic report but printed on
        // each row of the analytic one. Other designs follow the column's own flag.
        t.suppressRepeated = c.suppressRepeated && (!d.supplierRules || synthetic);
        // Suppression starts afresh at the first group, so a product that ends one group and opens
        // the next is printed again. A design must have at least one group, since front() is
        // undefined on an empty vector.
        t.suppressResetGroup = d.groups.front().name;
        t.reprintOnNewPage = true;
        if (d.supplierRules && c.suppressRepeated)
            supplierRepeats.push_back(&t);
    }

    DetailControls lists;
    LabelListDesign first{d.firstList, d.labelKind, QStringLiteral("Etiquetas")};
    first.top = detail.height + 0.2;
    lists.first = &addLabelList(detail, first, context.prepared.analyticList());
    lists.firstTitle = labelListTitle(*lists.first);
    if (d.firstListFooter > 0)
        lists.first->child().columnFooter.height = d.firstListFooter;
    // A design that leaves secondList empty has one list, and lists.second keeps its initial value
    // for applyDetail.
    if (!d.secondList.isEmpty()) {
        LabelListDesign second{d.secondList, d.labelKind, QString::fromUtf8("Endereçadas")};
        second.top = first.top + 4;
        lists.second = &addLabelList(detail, second, context.prepared.addressedList(), lists.first);
    }
    addSummary(layout, d, width);

    // Handlers.
    PreparedReport& prepared = context.prepared;
    std::vector<report::Band*> supplierFooters;
    // Runs after the groups are added, as it collects the footers of all of them.
    if (d.supplierRules)
        for (const auto& g : layout.groups())
            supplierFooters.push_back(&g->footer);
    // Captures pointers to controls and bands of the same report that holds the handler, so they
    // last as long as it does; the prepared report is held by reference and must outlive it. The
    // report type is read again from the filters here, which lets suppression and footers follow a
    // change made after the layout was built.
    layout.pageHeader.beforePrint = [roles = frame.roles, texts = context.texts, &prepared, header = d.header,
                                     supplierRepeats, supplierFooters](report::Band&) {
        const StockFilters& f = prepared.filters();
        applyStandardHeader(roles, *texts, f, header);
        const bool synthetic = f.rgTipoRelatorio != Analitico;
        for (report::DBText* t : supplierRepeats)
            t->suppressRepeated = synthetic;
        for (report::Band* b : supplierFooters)
            b->visible = synthetic;
    };
    // Set at build time too, so the footers have the right state before the page header's handler
    // has run.
    for (report::Band* b : supplierFooters)
        b->visible = synthetic;
    // Runs before each detail row and hands the lists and the current filters to applyDetail.
    detail.beforePrint = [lists, &prepared](report::Band&) { applyDetail(lists, prepared.filters(), prepared); };
    return r;
}

} // namespace stock
