/*
 * Builds a printable listing over a query: a page header, one detail band for the records and a
 * page footer. One column table drives both the headings and the detail controls, so a change to a
 * position there moves both together. The pipeline is given the address of the caller's query, so
 * that query has to outlive the report. The company and period labels are created empty, and the
 * form finds them by name to fill them while printing.
 */
#include "forms/accounting/InconsistencyReport.h"

#include "platform/db/Query.h"

namespace accounting {

namespace {

using report::Align;

// One printed column. The heading and the detail control share left and width, in mm; the last
// column starts at 113 and is 84 wide, so it ends at 197, just inside the printable 197.3.
struct Column {
    const char* title;
    const char* field;
    double left;
    double width;
    Align align;
};

// Positions in mm on A4 portrait within 6.35 mm margins (197.3 mm wide).
constexpr Column kColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 16, Align::Right},
    {"Data", "DATA", 18, 20, Align::Left},
    {"Chave", "CHAVE", 39, 18, Align::Right},
    {"Espécie", "ESPECIE", 59, 24, Align::Left},
    {"Documento", "DOCUMENTO", 84, 28, Align::Left},
    {"Descrição", "DESCRICAO_ERRO", 113, 84, Align::Left},
};

// Returns the new label by reference so the caller can adjust what the parameters leave out, as
// the title does with its font size.
report::Label& label(report::Band& band, const QString& name, const QString& caption, double left, double top,
                     double width, double height, Align align = Align::Left, bool bold = false)
{
    auto& l = band.add<report::Label>(name, caption);
    l.setBounds(left, top, width, height);
    l.align = align;
    l.font.bold = bold;
    return l;
}

} // namespace

std::unique_ptr<report::Report> buildInconsistencyReport(db::Query& query)
{
    auto r = std::make_unique<report::Report>(QStringLiteral("Relatorio"));
    report::Layout& layout = r->layout();
    layout.page = report::PageSetup::a4();
    layout.page.marginLeft = layout.page.marginRight = layout.page.marginTop = 6.35;
    layout.page.marginBottom = 19.05;
    layout.pipeline = std::make_unique<report::Pipeline>(QStringLiteral("Q_Relatorio"), &query);
    // Read only after the page size and margins are set, because the title and the horizontal
    // lines span this width.
    const double width = layout.page.printableWidth();

    report::Band& header = layout.pageHeader;
    header.height = 30;
    auto& title = label(header, "ppTitulo", QString::fromUtf8("Relação Inconsistências Contabilização"), 0, 0, width,
                        7, Align::Right, true);
    title.font.pointSize = 12;
    label(header, "ppLbEmpresaTitulo", "Empresa:", 0, 9, 18, 5, Align::Left, true);
    // Empty on purpose: the form looks up this name and pplbPeriodo before the header prints, so
    // renaming either means changing the form too.
    label(header, "pplbEmpresa", {}, 19, 9, 150, 5);
    label(header, "ppLbPeriodoTitulo", QString::fromUtf8("Período:"), 0, 15, 18, 5, Align::Left, true);
    label(header, "pplbPeriodo", {}, 19, 15, 150, 5);
    auto& above = header.add<report::Line>("ppLineTitulosAcima");
    above.setBounds(0, 22, width, 1);
    for (const Column& c : kColumns)
        label(header, QStringLiteral("ppTitulo_") + c.field, QString::fromUtf8(c.title), c.left, 23, c.width, 5, c.align,
              true);
    auto& below = header.add<report::Line>("ppLineTitulosAbaixo");
    below.position = report::Line::Position::Bottom;
    below.setBounds(0, 28, width, 1);

    report::Band& detail = layout.detail;
    detail.height = 5;
    detail.dynamic = true;
    for (const Column& c : kColumns) {
        // QByteArray makes this compare text; == between two char pointers would compare
        // addresses. The description gets a memo over the untruncated field, and the dynamic band
        // grows with it.
        if (QByteArray(c.field) == "DESCRICAO_ERRO") {
            auto& memo = detail.add<report::Memo>("ppMemoDescricao");
            memo.dataField = QString::fromLatin1(c.field);
            memo.setBounds(c.left, 0, c.width, 4.5);
            continue;
        }
        auto& text = detail.add<report::DBText>(QStringLiteral("ppDB") + c.field, QString::fromLatin1(c.field));
        text.setBounds(c.left, 0, c.width, 4.5);
        text.align = c.align;
        if (QByteArray(c.field) == "DATA")
            text.displayFormat = QStringLiteral("dd/mm/yyyy");
    }

    report::Band& footer = layout.pageFooter;
    footer.height = 10;
    auto& line = footer.add<report::Line>("ppLineRodape");
    line.setBounds(0, 0, width, 1);
    label(footer, "ppLbSistema", "Vorna - Sistemas Corporativos - RB", 0, 2, 80, 5);
    label(footer, "ppLbEmissao", QString::fromUtf8("Emissão:"), 110, 2, 16, 5, Align::Right);
    auto& printed = footer.add<report::SystemVariable>("ppSysEmissao", report::SystemVarKind::PrintDate);
    printed.displayFormat = QStringLiteral("dd/mm/yyyy");
    printed.setBounds(127, 2, 22, 5);
    label(footer, "ppLbPagina", "Pag.:", 160, 2, 12, 5, Align::Right);
    auto& page = footer.add<report::SystemVariable>("ppSysPagina", report::SystemVarKind::PageNumber);
    page.setBounds(173, 2, 20, 5);

    r->settings.documentName = QString::fromUtf8("Inconsistências Contábeis");
    return r;
}

} // namespace accounting
