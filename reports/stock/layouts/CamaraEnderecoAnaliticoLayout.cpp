// Stock by chamber and address, one row per box: chamber and product
// groups with their box counts and sums, thin gaps after each address and
// pallet, and the address and pallet printed once per run of boxes.
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/CamaraEndereco.h"
#include "reports/stock/layouts/Formats.h"

namespace stock {

using report::Align;

namespace {

// One entry describes both the title in the page header and the cell in the detail row, which
// keeps the two aligned when a column is moved.
struct Column {
    const char* caption;
    const char* field;
    QString format;
    double left;
    double width;
    Align align;
};

// Left edge and width of the three columns that have totals. The column table and addCounts both
// use them, so the totals stand under their columns.
const double kEtiqueta = 114.2, kEtiquetaW = 27.1;
const double kPecas = 153.1, kPecasW = 9.8;
const double kPeso = 172.3, kPesoW = 15.1;

// The box count and the sums of pieces and weight, printed also when zero.
void addCounts(report::Band& band, const QString& prefix, const QString& resetGroup, double top)
{
    const double h = lineHeight(7, true);
    auto calc = [&](const QString& field, report::CalcKind kind, const QString& fmt, double left, double width) {
        // The prefix keeps control names apart, since the same three totals are added to the
        // chamber footer, the product footer and the summary.
        auto& c = band.add<report::DBCalc>(prefix + field, field, kind);
        c.resetGroup = resetGroup;
        c.displayFormat = fmt;
        c.setBounds(left, top, width, h);
        c.font.pointSize = 7;
        c.font.bold = true;
        c.align = Align::Right;
    };
    // Rows are boxes, so counting them gives the number of boxes: three rows weighing 10, 12.5 and
    // 7.5 print 3 and a weight of 30.
    calc("NUMERO_CAIXA", report::CalcKind::Count, format::count(), kEtiqueta, kEtiquetaW);
    calc("QUANTIDADE", report::CalcKind::Sum, format::count(), kPecas, kPecasW);
    calc("PESO", report::CalcKind::Sum, format::weight(), kPeso, kPesoW);
}

void addHeading(report::Group& group, const QString& caption, const QString& field, double height, double width)
{
    report::Band& band = group.header;
    band.height = height;
    // The grey fill leaves 0.2 free above and below: in a heading 4.8 high it is 4.4 high and runs
    // from 0.2 to 4.6.
    addFill(band, group.name() + "Fundo", 0, 0.2, width, height - 0.4, format::lightGrey());
    addLabel(band, group.name() + "Rotulo", caption, 1, 0.2, 17, lineHeight(10), 10);
    addText(band, group.name() + "Valor", field, 19, 0.2, 160, lineHeight(10), 10, true);
}

} // namespace

std::unique_ptr<report::Report> buildCamaraEnderecoAnaliticoReport(const LayoutContext& context)
{
    CamaraEnderecoFrame built = buildCamaraEnderecoFrame(
        QString::fromUtf8("Estoque Físico por Câmara e Endereço (Analítico)"), 4.0,
        context);
    report::Layout& layout = built.report->layout();
    const double width = layout.page.printableWidth();
    const Column columns[] = {
        {"Endereço", "DESCRICAO_ENDERECO", {}, 2.3, 54.3, Align::Left},
        {"Pallet", "DESCRICAO_PALLET", {}, 57.4, 12.1, Align::Right},
        {"Data Produção", "DATA_PRODUCAO", {}, 69.7, 21.4, Align::Right},
        {"Data Validade", "DATA_VALIDADE", {}, 91.6, 20.9, Align::Right},
        {"Etiqueta", "NUMERO_CAIXA", {}, kEtiqueta, kEtiquetaW, Align::Right},
        {"Pçs", "QUANTIDADE", format::count(), kPecas, kPecasW, Align::Right},
        {"Peso", "PESO", format::weight(), kPeso, kPesoW, Align::Right},
    };

    report::Band& header = layout.pageHeader;
    double y = built.frame.bottom;
    std::vector<report::Control*> below;
    below.push_back(&addLine(header, "TitulosAcima", 0, y, width));
    for (const Column& c : columns)
        below.push_back(&addLabel(header, QStringLiteral("ppDB") + c.field + "Titulo", QString::fromUtf8(c.caption), c.left,
                                  y + 0.4, c.width, lineHeight(8), 8, false, c.align));
    y += lineHeight(8) + 0.8;
    below.push_back(&addLine(header, "TitulosAbaixo", 0, y, width));
    // Both lines and all captions are tied to the frame's anchor together; one left out would not
    // move with the rest of the title row.
    for (report::Control* c : below)
        c->shiftRelativeTo = built.frame.anchor;

    // Groups are added from the outermost inwards: chamber, product, address, pallet. They rely on
    // rows arriving sorted that way, since a value that comes back later would open a new group
    // with its own totals.
    report::Group& chamber = layout.addGroup("ppGroupCamara");
    chamber.breakField = "DESCRICAO_CAMARA";
    addHeading(chamber, QString::fromUtf8("Câmara:"), "DESCRICAO_CAMARA", 4.8, width);
    chamber.footer.height = 6.35;
    addLine(chamber.footer, "ppGroupCamaraLinha", 0, 0.4, width);
    addLabel(chamber.footer, "ppGroupCamaraTotal", QString::fromUtf8("Total Câmara:"), 80, 1.2, 30,
             lineHeight(7, true), 7, true);
    addCounts(chamber.footer, "TotalCamara", "ppGroupCamara", 1.2);

    report::Group& product = layout.addGroup("ppGroupProduto");
    // Breaks on the code while the heading prints DESCRICAO_CODIGO_PRODUTO, so the grouping does
    // not depend on the printed text.
    product.breakField = "CODIGO_PRODUTO";
    addHeading(product, "Produto:", "DESCRICAO_CODIGO_PRODUTO", 4.5, width);
    product.footer.height = 4.0;
    addCounts(product.footer, "TotalProduto", "ppGroupProduto", 0.4);

    // Neither this group nor the pallet group holds controls; their footer heights are the gaps. A
    // pallet change leaves 0.53, and an address change ends the pallet too and leaves 0.53 + 0.26
    // = 0.79.
    report::Group& address = layout.addGroup("ppGroup16");
    address.breakField = "DESCRICAO_ENDERECO";
    address.footer.height = 0.26;
    report::Group& pallet = layout.addGroup("ppGroup17");
    pallet.breakField = "DESCRICAO_PALLET";
    pallet.footer.height = 0.53;

    report::Band& detail = layout.detail;
    const double rowHeight = lineHeight(7);
    // 2.9 is the least height; a taller text line raises it so that the row still fits.
    detail.height = std::max(2.9, rowHeight);
    for (const Column& c : columns) {
        auto& t = addText(detail, QStringLiteral("ppDB") + c.field, c.field, c.left, 0, c.width, rowHeight, 7, false,
                          c.align);
        t.displayFormat = c.format;
        // Wrapped so that == compares the characters; on two const char pointers it would compare
        // addresses.
        const QByteArray field(c.field);
        t.blankWhenZero = field == "QUANTIDADE" || field == "PESO" || field == "DESCRICAO_PALLET";
        if (field == "DESCRICAO_ENDERECO" || field == "DESCRICAO_PALLET") {
            t.suppressRepeated = true;
            // A new product shows address and pallet again even if they are unchanged: with three
            // boxes of one product and then a box of another at the same address, the address
            // prints on the first and the fourth row.
            t.suppressResetGroup = "ppGroupProduto";
            t.reprintOnNewPage = true;
        }
    }

    report::Band& summary = layout.summary;
    summary.height = 9.5;
    addLine(summary, "TotalGeralLinha", 0, 0.4, width);
    addLabel(summary, "TotalGeralRotulo", "TOTAL:", 80, 1.2, 30, lineHeight(7, true), 7, true);
    // No reset group here, so these totals run over the whole report.
    addCounts(summary, "TotalGeral", {}, 1.2);
    // The move is required: report is a member of built, which a return does not move by itself,
    // and a unique_ptr cannot be copied.
    return std::move(built.report);
}

} // namespace stock
