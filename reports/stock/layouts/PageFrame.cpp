/*
 * Places the controls of the page header and footer in millimetres and returns pointers to those
 * that handlers rewrite at print time. buildPageFrame works from the top down: logo and title,
 * company row, then two columns of caption and value pairs starting at the same height, and
 * finally the footer. One running y serves both columns in turn, so the order of the calls is the
 * order of the rows. Rows under the two memos are tied to them and move when they grow. The
 * returned bottom and anchor tell a layout where its own header rows start and what they shift
 * with.
 */
#include "reports/stock/layouts/PageFrame.h"

#include "reports/stock/layouts/Formats.h"

namespace stock {

using report::Align;

// The reference returned is to the control the band holds, so callers can keep its address in
// HeaderRoles.
report::Label& addLabel(report::Band& band, const QString& name, const QString& caption, double left, double top,
                        double width, double height, double pointSize, bool bold, Align align)
{
    auto& l = band.add<report::Label>(name, caption);
    l.setBounds(left, top, width, height);
    l.font.pointSize = pointSize;
    l.font.bold = bold;
    l.align = align;
    return l;
}

// Layouts find some of these controls again by name through layout.control, as buildProdutoReport
// does, so a renamed control must be renamed there too.
report::DBText& addText(report::Band& band, const QString& name, const QString& field, double left, double top,
                        double width, double height, double pointSize, bool bold, Align align)
{
    auto& t = band.add<report::DBText>(name, field);
    t.setBounds(left, top, width, height);
    t.font.pointSize = pointSize;
    t.font.bold = bold;
    t.align = align;
    return t;
}

report::Line& addLine(report::Band& band, const QString& name, double left, double top, double width)
{
    auto& l = band.add<report::Line>(name);
    l.setBounds(left, top, width, 0.3);
    return l;
}

report::Shape& addFill(report::Band& band, const QString& name, double left, double top, double width, double height,
                       const QColor& fill, bool border)
{
    auto& s = band.add<report::Shape>(name);
    s.setBounds(left, top, width, height);
    s.fill = fill;
    // A default QColor is invalid, which here stands for no border.
    s.pen = border ? QColor(Qt::black) : QColor();
    return s;
}

namespace {

constexpr double kRow = 3.6;      // pitch of the filter summary rows
// Slightly less than the pitch, so stacked rows keep a gap of 0.2 mm.
constexpr double kRowHeight = 3.4;
// Shared by both columns and the program code box. The company row above ends at 17.2 + 3.4 =
// 20.6, clear of it.
constexpr double kSummaryTop = 22;

// Right-aligned so that the text ends next to its value, whatever its length.
report::Label& caption(report::Band& band, const QString& name, const QString& text, double left, double top,
                       double width)
{
    auto& l = addLabel(band, name, text, left, top, width, kRowHeight, 8, false, Align::Right);
    l.font.italic = true;
    return l;
}

report::Label& value(report::Band& band, const QString& name, const QString& text, double left, double top,
                     double width)
{
    return addLabel(band, name, text, left, top, width, kRowHeight);
}

// Only the chamber-and-address design sets roles.usuario; otherwise the user comes from a data
// field and the role stays null.
void buildFooter(report::Layout& layout, const FrameDesign& design, HeaderRoles& roles)
{
    report::Band& footer = layout.pageFooter;
    const double width = layout.page.printableWidth();
    footer.height = design.footerHeight;
    addLine(footer, "RodapeLinha", 0, 0, width);
    const double top = 0.6;
    const double h = 3.2;
    addLabel(footer, "RodapeSistema", "BRENZOLA Software", 0, top, 40, h, 7);
    // Both forms take up 48 to 110 mm: one label 62 wide, or a caption from 48 and a field from 62
    // that is 48 wide. The emission caption at 112 fits after either.
    if (design.chamberAndAddress) {
        roles.usuario = &addLabel(footer, "RodapeUsuario", QString::fromUtf8("Usuário:"), 48, top, 62, h, 7);
    } else {
        addLabel(footer, "RodapeUsuarioRotulo", QString::fromUtf8("Usuário:"), 48, top, 13, h, 7, false, Align::Right);
        addText(footer, "RodapeUsuario", design.usuarioField, 62, top, 48, h, 7);
    }
    addLabel(footer, "RodapeEmissaoRotulo", design.emissaoCaption, 112, top, 15, h, 7, false, Align::Right);
    auto& printed = footer.add<report::SystemVariable>("RodapeEmissao", report::SystemVarKind::PrintDateTime);
    printed.displayFormat = format::dateTime();
    printed.setBounds(128, top, 30, h);
    printed.font.pointSize = 7;
    auto& page = footer.add<report::SystemVariable>("RodapePagina", report::SystemVarKind::PageNumberDesc);
    // Held to the right margin. The emission time ends at 158, so the printable width must be at
    // least 188 to keep the two apart.
    page.setBounds(width - 30, top, 30, h);
    page.font.pointSize = 7;
    page.align = Align::Right;
}

} // namespace

// The roles empresa, endereco and usuario are left null unless design.chamberAndAddress is set, so
// a handler must not use them for other designs.
Frame buildPageFrame(report::Layout& layout, const FrameDesign& design)
{
    Frame frame;
    // A reference, so that what is stored here and in buildFooter ends up in the returned frame.
    HeaderRoles& r = frame.roles;
    report::Band& header = layout.pageHeader;
    // The memos below grow with their text, so the header cannot keep one fixed height.
    header.dynamic = true;
    const double width = layout.page.printableWidth();

    r.logo = &header.add<report::ImageBox>("Logo");
    r.logo->setBounds(0, 0, design.logoWidth, design.logoHeight);
    // With the default logo the title starts at 46.6 + 4 = 50.6 and takes the rest of the width.
    const double titleLeft = design.logoWidth + 4;
    r.title = &addLabel(header, "Titulo", design.title, titleLeft, 2, width - titleLeft, 7, 14, true, Align::Right);
    // Fixed at 16 mm, just under the default logo height of 14.6; a logo taller than 16 would
    // cross it.
    addLine(header, "TituloLinha", 0, 16, width);

    // Company and printing time.
    const double rowTop = 17.2;
    caption(header, "EmpresaRotulo", "Empresa:", 0, rowTop, 20);
    // A label is kept as a role for the handler to fill, while the data field gets its text from
    // P_EMPRESA and needs no role.
    if (design.chamberAndAddress)
        r.empresa = &value(header, "ValorEmpresa", "<Todas>", 21, rowTop, 100);
    else
        addText(header, "ValorEmpresa", "P_EMPRESA", 21, rowTop, 100, kRowHeight, 8);
    // Both the caption and the value are kept as roles, because the header's handler may change
    // them; as built, the value is the printing time.
    r.estoqueEmCaption = &caption(header, "EstoqueEmRotulo", "Estoque em:", width - 66, rowTop, 22);
    r.estoqueEmValue = &header.add<report::SystemVariable>("EstoqueEm", report::SystemVarKind::PrintDateTime);
    r.estoqueEmValue->setBounds(width - 43, rowTop, 43, kRowHeight);

    // Left column of the filter summary.
    const double leftCaption = 26;
    const double leftValue = 27;
    // The values end at width - 99.3, which leaves 2 mm before the right column at width - 97.3.
    const double leftWidth = width - 97.3 - leftValue - 2;
    double y = kSummaryTop;
    // Adds one row and moves y down for the next. The role names both controls: "Linha" gives
    // "LinhaRotulo" and "ValorLinha". Inside the lambda, design is the value's initial text and
    // hides the FrameDesign of the function. Pass captionOut only where the caption itself must be
    // changed later.
    auto leftPair = [&](const QString& role, const QString& captionText, const QString& design,
                        report::Label** captionOut = nullptr) -> report::Label& {
        report::Label& c = caption(header, role + "Rotulo", captionText, 0, y, leftCaption);
        if (captionOut)
            *captionOut = &c;
        report::Label& v = value(header, "Valor" + role, design, leftValue, y, leftWidth);
        y += kRow;
        return v;
    };
    r.linha = &leftPair("Linha", "Linha:", "<Todas>");
    r.camara = &leftPair("Camara", QString::fromUtf8("Câmara:"), "<Todas>");
    r.contrato = &leftPair("Contrato", "Contrato:", "<Todas>");
    r.conservacao = &leftPair("TipoConservacao", QString::fromUtf8("Tipo Conservação:"), "<Todos>");
    r.produto = &leftPair("Produto", "Produto:", "<Todas>");
    r.producaoValue = &leftPair("Producao", QString::fromUtf8("Produção:"), "<Todas>", &r.producaoCaption);
    r.embalagemValue = &leftPair("Embalagem", "Embalagem:", "<Todas>", &r.embalagemCaption);
    r.diasEstoque = &leftPair("DiasEstoque", design.diasEstoqueColon ? "Dias Estoque:" : "Dias Estoque",
                              design.diasEstoqueDesign);
    if (design.chamberAndAddress)
        r.endereco = &leftPair("Endereco", QString::fromUtf8("Endereço:"), "<Todos>");
    // Saved before y is reset for the right column; the frame's bottom needs both.
    const double leftBottom = y;

    // Right column; the two list memos grow and push what follows down.
    const double right = width - 97.3;
    const double rightValue = right + 29;
    // Always 49 mm: values start at width - 68.3 and end at width - 19.3, which is 2.3 mm short of
    // the program code box.
    const double rightWidth = width - 19.3 - rightValue;
    y = kSummaryTop;
    r.mixCaption = &caption(header, "MixRotulo", "Mix de Produto:", right, y, 28);
    r.mixValue = &value(header, "ValorMix", "<Todas>", rightValue, y, rightWidth);
    y += kRow;
    r.dataBaseCaption = &caption(header, "DataBaseRotulo", "Data Base:", right, y, 28);
    r.dataBaseValue = &value(header, "ValorDataBase", "<Todas>", rightValue, y, rightWidth);
    y += kRow;
    caption(header, "AlmoxarifadoRotulo", "Almoxarifado:", right, y, 28);
    r.almoxarifado = &value(header, "ValorAlmoxarifado", "<Todas>", rightValue, y, rightWidth);
    y += kRow;
    caption(header, "SIFRotulo", "SIF:", right, y, 28);
    r.sif = &header.add<report::Memo>("MemoSIF");
    r.sif->setBounds(rightValue, y, rightWidth, kRowHeight);
    r.sif->text = "Todos";
    y += kRow;
    // Caption and memo of this row both follow the SIF memo. If only one of them did, they would
    // come apart when the SIF list takes more than one line.
    caption(header, "EspecieMovimentoRotulo", QString::fromUtf8("Espécie Movimento:"), right, y, 28).shiftRelativeTo =
        r.sif;
    r.especieMovimento = &header.add<report::Memo>("MemoEspecieMovimento");
    r.especieMovimento->setBounds(rightValue, y, rightWidth, kRowHeight);
    r.especieMovimento->text = "Todos";
    r.especieMovimento->shiftRelativeTo = r.sif;
    y += kRow;

    // The option rows.
    auto option = [&](const QString& name, const QString& text, report::CheckBox*& box) -> report::Label& {
        box = &header.add<report::CheckBox>("Chk" + name);
        // A 2.8 mm box in a 3.4 mm row leaves 0.3 mm above and below.
        box->setBounds(right + 2, y + 0.3, 2.8, 2.8);
        box->shiftRelativeTo = r.especieMovimento;
        // The text may run to the right margin, because these rows start at 22 + 5 × 3.6 = 40 and
        // the code box ends at 29.
        report::Label& l = value(header, "Lbl" + name, text, right + 6, y, width - right - 6);
        l.shiftRelativeTo = r.especieMovimento;
        y += kRow;
        return l;
    };
    option("Disponivel", design.disponivelCaption, r.disponivel);
    r.bloqueadaLabel = &option("Bloqueada", QString::fromUtf8("Listar Caixas com produção \"Bloqueada\""), r.bloqueada);

    // The program code box at the right end.
    addFill(header, "CodigoProgramaFundo", width - 17, kSummaryTop, 17, 7, format::lightGrey());
    addLabel(header, "CodigoPrograma", "EST03", width - 17, kSummaryTop + 1.5, 17, 4.2, 10, true, Align::Center);

    // The left column is the deeper one as designed: eight rows end at 22 + 28.8 = 50.8, against
    // 47.2 for the seven on the right, so bottom is 51.4. The address row makes it 55.
    frame.bottom = std::max(leftBottom, y) + 0.6;
    // The last control in the chain of shifts, so rows tied to it move for both memos.
    frame.anchor = r.bloqueadaLabel;
    buildFooter(layout, design, r);
    return frame;
}

} // namespace stock
