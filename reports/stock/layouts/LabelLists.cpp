/*
 * Builds the box-label lists as sub-reports of a detail band and switches them row by row. Each
 * list gets a child layout of four columns with its own pipeline, whose caption and data bands
 * come from the same cell routine so that they line up. While printing, the detail handler sets
 * which lists are visible, has their statements re-opened for the analytic type and words the
 * first list's title.
 */
#include "reports/stock/layouts/LabelLists.h"

#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/Formats.h"
#include "reports/stock/layouts/PageFrame.h"

namespace stock {

using report::Align;

namespace {

// Left edges of the four columns, from the page's left edge, and their width.
const std::vector<double> kColumnLefts{6.35, 55.674, 104.999, 154.323};
// The lefts lie about 49.32 apart, so a column of 49.3 just fits before the next; changing one
// means changing the other.
constexpr double kColumnWidth = 49.3;
constexpr double kCell = 3.4;

void addCells(report::Band& band, LabelKind kind, const QString& numberCaption, bool captions)
{
    const double top = 0.2;
    auto cell = [&](const QString& name, const QString& caption, const QString& field, double left, double width,
                    Align align) -> report::DBText* {
        // Captions get a "Rotulo" suffix to keep their names apart from the data controls, and
        // return null so that the data-only settings further down skip them.
        if (captions) {
            addLabel(band, name + "Rotulo", caption, left, top, width, kCell, 7, false, align);
            return nullptr;
        }
        auto& t = addText(band, name, field, left, top, width, kCell, 7, false, align);
        if (field == "DATA_PRODUCAO")
            t.displayFormat = format::date();
        if (field == "PESO")
            t.displayFormat = format::weight();
        return &t;
    };
    if (kind == LabelKind::DateAndLabel) {
        cell("Producao", QString::fromUtf8("Produção"), "DATA_PRODUCAO", 0, 16, Align::Left);
        addLabel(band, captions ? "SeparadorRotulo" : "Separador", "-", 16.5, top, 2.5, kCell, 7, false, Align::Center);
        // As designed for the lists with the "-" separator: the label number
        // prints again on the page a line overflows onto, also where its
        // repeated values would be suppressed.
        if (report::DBText* number = cell("Etiqueta", numberCaption, "NUMERO_CAIXA", 19.5, 26, Align::Left))
            number->reprintOnNewPage = true;
    } else {
        cell("Etiqueta", numberCaption, "NUMERO_CAIXA", 0, 22, Align::Left);
        auto& sep = band.add<report::Line>(captions ? "SeparadorRotulo" : "Separador");
        sep.position = report::Line::Position::Left;
        // The line starts and ends 0.4 inside the cell: from 0.6 to 3.2, where the cell runs from
        // 0.2 to 3.6.
        sep.setBounds(23, top + 0.4, 0.1, kCell - 0.8);
        cell("Peso", "Peso", "PESO", 24, 20, Align::Right);
    }
    // Cell height plus 0.2 above and 0.2 below, 3.8 in all.
    band.height = kCell + 0.4;
}

} // namespace

report::SubReport& addLabelList(report::Band& detail, const LabelListDesign& design, db::Query* list,
                                report::SubReport* below)
{
    auto& sub = detail.add<report::SubReport>(design.name);
    sub.setBounds(0, design.top, 197.3, 4);
    sub.shiftRelativeTo = below;
    report::Layout& child = sub.child();
    child.columns.count = 4;
    child.columns.lefts = kColumnLefts;
    child.columns.width = kColumnWidth;
    child.pipeline = std::make_unique<report::Pipeline>(design.name + "Pipeline", list);
    child.pipeline->openDataSource = false; // the detail handler opens it, for its row
    if (!design.title.isEmpty()) {
        // The title must stay the first control of this band, since labelListTitle looks only
        // there.
        addLabel(child.title, design.name + "Titulo", design.title, 0, 0.8, 45, kCell + 0.4, 7, true);
        child.title.height = 5.6;
    }
    addCells(child.columnHeader, design.kind, design.numberCaption, true);
    addCells(child.detail, design.kind, design.numberCaption, false);
    return sub;
}

report::Label* labelListTitle(report::SubReport& list)
{
    const auto& controls = list.child().title.controls();
    return controls.empty() ? nullptr : dynamic_cast<report::Label*>(controls.front().get());
}

void applyDetail(const DetailControls& c, const StockFilters& filters, PreparedReport& prepared)
{
    const bool analytic = filters.rgTipoRelatorio == Analitico;
    // A layout without a second list never counts as grouped, whatever the filter says.
    const bool grouped = analytic && filters.chkAgruparEnderecadas && c.second;
    // The first list is required, unlike the second and the title, which may be null.
    c.first->visible = analytic;
    if (c.second)
        c.second->visible = grouped;
    if (analytic)
        prepared.reopenLists();
    // The caption is set in both directions on each row: "Não Endereçadas" when the addressed
    // boxes have their own list, "Etiquetas" otherwise. A layout with one list keeps its designed
    // title.
    if (c.firstTitle && c.second)
        c.firstTitle->caption = grouped ? QString::fromUtf8("Não Endereçadas") : QStringLiteral("Etiquetas");
}

} // namespace stock
