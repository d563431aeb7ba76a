// Stock balance by chamber and address, synthetic: one row per product of a
// chamber, a chamber total and the grand total. The chamber group breaks on
// the chamber's printed name.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/CamaraEndereco.h"
#include "reports/stock/layouts/Formats.h"
#include "reports/stock/layouts/HeaderHandlers.h"

namespace stock {

using report::Align;

// Builds what comes before the column headings: a new report on letter paper, its page frame and
// the handler that fills the header. The report and the frame come back together because the
// caller goes on placing controls from frame.bottom and ties them to frame.anchor.
CamaraEnderecoFrame buildCamaraEnderecoFrame(const QString& title, double footerHeight,
                                             const LayoutContext& context)
{
    CamaraEnderecoFrame out;
    out.report = newStockReport(context);
    report::Layout& layout = out.report->layout();
    // The paper is chosen before the caller reads printableWidth(), from which it sizes its rules
    // and fills.
    layout.page = report::PageSetup::letter();
    FrameDesign fd;
    fd.title = title;
    fd.diasEstoqueColon = true;
    fd.chamberAndAddress = true;
    fd.footerHeight = footerHeight;
    out.frame = buildPageFrame(layout, fd);
    // The handler keeps its own copy of the roles, since the frame is gone once the report has
    // been handed over, but it holds the prepared report by reference, so that object must outlive
    // the report. The filters are read each time the header prints, not when the layout is built.
    layout.pageHeader.beforePrint = [roles = out.frame.roles, texts = context.texts,
                                     &prepared = context.prepared](report::Band&) {
        applyChamberAddressHeader(roles, *texts, prepared.filters());
    };
    return out;
}

namespace {

// One column, from which the caption, the detail value and the chamber total are made. The field
// also forms the control names, so it must be unique in the table. The numeric flag decides three
// things: right alignment, blank zeros and a total in the chamber footer.
struct Column {
    const char* caption;
    const char* field;
    QString format;
    double left;
    double width;
    bool numeric;
};

} // namespace

std::unique_ptr<report::Report> buildCamaraEnderecoSinteticoReport(const LayoutContext& context)
{
    CamaraEnderecoFrame built = buildCamaraEnderecoFrame(
        QString::fromUtf8("Estoque Físico por Câmara e Endereço (Sintético)"), 4.0,
        context);
    report::Layout& layout = built.report->layout();
    const double width = layout.page.printableWidth();
    // The order matters in two places. The grand totals take the columns at indexes 2 to 5 by
    // position, and CAIXAS must come before MEDIA because the chamber average divides by the box
    // total made earlier in the loop.
    const Column columns[] = {
        {"Produto", "CODIGO_PRODUTO", {}, 0.0, 14.6, false},
        {"Descrição", "DESCRICAO_PRODUTO", {}, 15.6, 65.4, false},
        {"Cx", "CAIXAS", format::count(), 127.6, 10.1, true},
        {"Pçs", "QUANTIDADE", format::count(), 149.9, 9.8, true},
        {"Kg", "PESO", format::weight(), 165.3, 15.1, true},
        {"Média", "MEDIA", format::average2(), 195.7, 7.1, true},
    };

    // Heading and captions under the frame.
    report::Band& header = layout.pageHeader;
    double y = built.frame.bottom;
    std::vector<report::Control*> below;
    below.push_back(&addLine(header, "TitulosAcima", 0, y, width));
    below.push_back(&addLabel(header, "SaldoEstoque", "SALDO ESTOQUE", 127.6, y + 0.6, width - 127.6,
                              lineHeight(8, true), 8, true, Align::Center));
    y += lineHeight(8, true) + 1.2;
    below.push_back(&addLine(header, "TitulosMeio", 0, y, width));
    for (const Column& c : columns)
        below.push_back(&addLabel(header, QStringLiteral("ppDB") + c.field + "Titulo", QString::fromUtf8(c.caption), c.left,
                                  y + 0.4, c.width, lineHeight(8), 8, false, c.numeric ? Align::Right : Align::Left));
    y += lineHeight(8) + 0.8;
    below.push_back(&addLine(header, "TitulosAbaixo", 0, y, width));
    // Whatever is added below the frame has to be in this list, or it would not be tied to the
    // frame's anchor like its neighbours.
    for (report::Control* c : below)
        c->shiftRelativeTo = built.frame.anchor;

    // The chamber group breaks on the text its header prints.
    report::Group& chamber = layout.addGroup("ppGroup15");
    // This must match the name given to the DESCRICAO_CAMARA text added to the header below.
    chamber.breakControl = "ppDBText204";
    chamber.header.height = 5.8;
    addFill(chamber.header, "ppGroup15Fundo", 0, 0.3, width, 5.2, format::lightGrey());
    addLabel(chamber.header, "ppGroup15Rotulo", QString::fromUtf8("Câmara:"), 1, 0.8, 16, lineHeight(10), 10);
    addText(chamber.header, "ppDBText204", "DESCRICAO_CAMARA", 18, 0.8, 150, lineHeight(10), 10, true);

    report::Band& detail = layout.detail;
    const double rowHeight = lineHeight(7);
    detail.height = std::max(3.2, rowHeight + 0.2);
    for (const Column& c : columns) {
        // The product code is right-aligned by name instead of being flagged numeric, as the flag
        // would also give it a chamber total.
        auto& t = addText(detail, QStringLiteral("ppDB") + c.field, c.field, c.left, 0.1, c.width, rowHeight, 7, false,
                          c.numeric || QByteArray(c.field) == "CODIGO_PRODUTO" ? Align::Right : Align::Left);
        t.displayFormat = c.format;
        t.blankWhenZero = c.numeric;
    }

    // The chamber's totals are summed from the rows it printed, so that two
    // chambers of one name printed as one group still add up.
    report::Band& footer = chamber.footer;
    footer.height = 6.9;
    const double th = lineHeight(7, true);
    addLine(footer, "ppGroup15Linha", 0, 0.4, width);
    addLabel(footer, "TotalCamaraRotulo", QString::fromUtf8("Total Câmara:"), 90, 1.2, 30, th, 7, true);
    const report::DBCalc* boxes = nullptr;
    for (const Column& c : columns) {
        if (!c.numeric)
            continue;
        const QString field = QString::fromLatin1(c.field);
        // The average is not summed: its box sums PESO and divides by the box total. With rows of
        // 10 boxes and 200 kg and 30 boxes and 300 kg it gives 500 / 40 = 12.5, while the mean of
        // the row averages 20 and 10 would be 15.
        auto& sum = footer.add<report::DBCalc>("TotalCamara" + field, field == "MEDIA" ? "PESO" : field);
        sum.resetGroup = "ppGroup15";
        sum.displayFormat = c.format;
        sum.blankWhenZero = true;
        sum.setBounds(c.left, 1.2, c.width, th);
        sum.font.pointSize = 7;
        sum.font.bold = true;
        sum.align = Align::Right;
        if (field == "CAIXAS")
            boxes = &sum;
        if (field == "MEDIA")
            sum.divideBy = boxes;
    }

    // The grand totals are the statement's, over the whole result, carried by its last row.
    report::Band& summary = layout.summary;
    summary.height = 13.5;
    addLine(summary, "TotalGeralLinha", 0, 0.4, width);
    addLabel(summary, "TotalGeralRotulo", "TOTAL:", 90, 1.2, 30, th, 7, true);
    const char* grand[] = {"TOTAL_GERAL_CAIXA", "TOTAL_GERAL_QUANTIDADE", "TOTAL_GERAL_PESO", "TOTAL_GERAL_MEDIA"};
    for (int k = 0; k < 4; ++k) {
        // Skips the two text columns: k = 0 puts TOTAL_GERAL_CAIXA under Cx at 127.6, and k = 3
        // puts TOTAL_GERAL_MEDIA under Média at 195.7.
        const Column& c = columns[2 + k];
        auto& t = addText(summary, QStringLiteral("pp") + grand[k], grand[k], c.left, 1.2, c.width, th, 7, true,
                          Align::Right);
        t.displayFormat = c.format;
        t.blankWhenZero = true;
    }
    // The move must be written out, because a member of a local is not moved implicitly and a
    // unique_ptr cannot be copied.
    return std::move(built.report);
}

} // namespace stock
