/*
 * Holds the table of grid designs that buildGridReport turns into reports: columns, groups, label
 * lists and titles for each layout. Small helpers fill in the common columns and group headers,
 * and each block in makeDesigns then overrides what its layout needs. The table is built once, on
 * first use, and gridDesign looks a layout up in it. Positions are fixed numbers, so widening a
 * column means checking the left edge of the next one.
 */
#include "reports/stock/layouts/GridLayouts.h"

namespace stock {

using report::Align;

namespace {

// Captions hold accented letters as UTF-8 bytes, so they are converted explicitly.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The base of the column helpers. It leaves the total, suppression, alignment and font size at the
// defaults of GridColumn, and the callers set those they need.
GridColumn column(const char* caption, Heading heading, const char* field, ColumnFormat format, double left,
                  double width)
{
    GridColumn c;
    c.caption = u8(caption);
    c.heading = heading;
    c.field = u8(field);
    c.format = format;
    c.left = left;
    c.width = width;
    return c;
}

// Sets a caption and leaves the field empty, which is how addGroupHeader knows to make a fixed
// label.
GroupItem labelItem(const char* caption, double left, double width, bool bold = true, Align align = Align::Left)
{
    GroupItem g;
    g.caption = u8(caption);
    g.left = left;
    g.width = width;
    g.bold = bold;
    g.align = align;
    return g;
}

// Setting the field makes addGroupHeader bind the item to data. With memo set the text may wrap at
// any character, for values too long for one line.
GroupItem fieldItem(const char* field, double left, double width, bool bold = true, bool memo = false)
{
    GroupItem g;
    g.field = u8(field);
    g.left = left;
    g.width = width;
    g.bold = bold;
    g.memo = memo;
    return g;
}

QString titleOf(const char* what, const char* type) { return u8(what) + u8(" (") + u8(type) + u8(")"); }

// Makes both titles from one text: "Estoque Físico por Câmara" becomes "Estoque Físico por Câmara
// (Sintético)" and "Estoque Físico por Câmara (Analítico)". The rule goes to applyStandardHeader
// with them.
HeaderDesign titles(const char* what, EstoqueEmRule rule = EstoqueEmRule::Standard)
{
    return {titleOf(what, "Sintético"), titleOf(what, "Analítico"), rule};
}

// A column that is summed: it gets a box in each totals row, and its zeros print blank.
GridColumn numeric(const char* caption, Heading heading, const char* field, ColumnFormat format, double left,
                   double width)
{
    GridColumn c = column(caption, heading, field, format, left, width);
    c.blankWhenZero = true;
    c.total = true;
    c.align = Align::Right;
    return c;
}

// Not marked as a total, because adding up averages has no meaning, so the totals rows stay empty
// under it. Having no heading, it also lies outside the TOTAL box unless the design changes that.
GridColumn average(ColumnFormat format, double left, double width, bool blankWhenZero = true)
{
    GridColumn c = column("Média", Heading::None, "MEDIA", format, left, width);
    c.blankWhenZero = blankWhenZero;
    c.align = Align::Right;
    return c;
}

// A point size of 0 means the detail size of the design. The column ends at 13.5, just before the
// description at 14.6.
GridColumn code(double pointSize = 0, bool suppress = false)
{
    GridColumn c = column("Produto", Heading::None, "CODIGO_PRODUTO", ColumnFormat::AsReturned, 0, 13.5);
    c.align = Align::Right;
    c.pointSize = pointSize;
    c.suppressRepeated = suppress;
    return c;
}

// The width is the caller's because the next column differs: 68.8 ends at 83.4, before the stock
// columns at 85.2, while a design with dates between them has to pass less.
GridColumn description(double width, double pointSize = 0, bool suppress = false)
{
    GridColumn c = column("Descrição", Heading::None, "DESCRICAO_PRODUTO", ColumnFormat::AsReturned, 14.6, width);
    c.pointSize = pointSize;
    c.suppressRepeated = suppress;
    return c;
}

// FieldDate gives an empty display format, so the date prints as the field returns it.
GridColumn dateColumn(const char* caption, const char* field, double left, double width)
{
    return column(caption, Heading::None, field, ColumnFormat::FieldDate, left, width);
}

// The nine stock columns and the average, as the contract layout places them.
std::vector<GridColumn> stockColumns(const char* pieces, ColumnFormat averageFormat = ColumnFormat::Average2)
{
    using H = Heading;
    using F = ColumnFormat;
    // The last column ends at 190.0 + 7.3 = 197.3. The pieces argument changes just the field of
    // the total pieces, which the contract design takes from QUANTIDADE_PECAS.
    return {
        numeric("Cx", H::NaoEnderecadas, "CAIXAS_NAO_END", F::Count, 85.2, 7.4),
        numeric("Pçs", H::NaoEnderecadas, "QTDE_NAO_ENDERECADAS", F::Count, 92.9, 7.7),
        numeric("Kg", H::NaoEnderecadas, "PESO_NAO_END", F::Weight, 100.8, 16.4),
        numeric("Cx", H::Enderecadas, "CAIXAS_END", F::Count, 118.8, 9.5),
        numeric("Pçs", H::Enderecadas, "QTDE_ENDERECADA", F::Count, 128.9, 9.0),
        numeric("Kg", H::Enderecadas, "PESO_END", F::Weight, 138.4, 15.9),
        numeric("Cx", H::Total, "CAIXAS", F::Count, 155.0, 8.2),
        numeric("Pçs", H::Total, pieces, F::Count, 163.8, 9.0),
        numeric("Kg", H::Total, "PESO", F::Weight, 173.3, 15.9),
        average(averageFormat, 190.0, 7.3),
    };
}

// Code and description followed by the stock columns, with the average at two decimals.
std::vector<GridColumn> standardColumns(const char* pieces = "QUANTIDADE")
{
    std::vector<GridColumn> cols{code(), description(68.8)};
    for (GridColumn& c : stockColumns(pieces))
        cols.push_back(c);
    return cols;
}

// A group whose header reads a caption and one bold field.
GridGroup captioned(const char* name, const char* breakField, const char* caption, double captionWidth,
                    const char* field, bool boldCaption = true)
{
    GridGroup g;
    g.name = u8(name);
    g.breakField = u8(breakField);
    // The caption must stay first and the field second, since the LinhaAbate design reaches the
    // field as items[1].
    g.items = {labelItem(caption, 0, captionWidth, boldCaption),
               fieldItem(field, captionWidth + 1, 150, true)};
    return g;
}

// A group whose header reads a caption, a code and a name, on a light fill.
GridGroup coded(const char* name, const char* breakField, const char* caption, double captionWidth,
                const char* nameField)
{
    GridGroup g;
    g.name = u8(name);
    g.breakField = u8(breakField);
    g.headerFill = true;
    // The code shown is the break field itself. With a caption width of 17 the code runs from 18
    // to 36 and the name starts at 37.
    g.items = {labelItem(caption, 0, captionWidth, true),
               fieldItem(breakField, captionWidth + 1, 18, true),
               fieldItem(nameField, captionWidth + 20, 140, true)};
    return g;
}

// Each block builds one design on a fresh GridDesign, so a setting cannot leak into the next. The
// order of the blocks does not matter for the lookup, but a layout must appear once: a second
// design for it would never be found.
std::vector<GridDesign> makeDesigns()
{
    using F = ColumnFormat;
    using H = Heading;
    std::vector<GridDesign> out;

    {
        GridDesign d;
        d.layout = Layout::Contrato;
        d.header = titles("Estoque Físico por Contrato");
        d.detailSize = 7;
        d.columns = standardColumns("QUANTIDADE_PECAS");
        GridGroup g;
        g.name = "ppGroup1";
        g.breakField = "ID_ORDEM_VENDA";
        g.headerHeight = 7.9;
        g.lineUnder = true;
        // Three pairs of label and field on one line. The last field is a memo that fills the rest
        // of the row, from 149 to 197.3, the right edge of the stock columns.
        g.items = {labelItem("Contrato", 0, 17, false),
                   fieldItem("ORDEM_VENDA", 18, 60, true),
                   labelItem("Ordem venda", 80, 22, false),
                   fieldItem("ID_ORDEM_VENDA", 103, 22, true),
                   labelItem("Numero ref.", 126, 22, false, Align::Right),
                   fieldItem("ORDEM_VENDA_NUMERO", 149, 48.3, false, true)};
        d.groups = {g};
        d.firstList = "ppSROP";
        d.secondList = "ppSubReportContratoEnderecados";
        d.diasEstoqueDesign = u8("0 à 99999");
        d.disponivelCaption = u8("Listar Somente Caixas em Câmaras  Disponíveis para Venda");
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Linha;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Linha de Produto");
        d.columns = standardColumns();
        d.groups = {captioned("ppGroup4", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA")};
        d.firstList = "ppSRL";
        d.secondList = "ppSubReportEnderecadas";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Camara;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Câmara");
        d.columns = standardColumns();
        d.groups = {captioned("ppGroup2", "ID_CAMARA", "Câmara", 16, "DESCRICAO_CAMARA", false)};
        // No second list is named here, so buildGridReport creates only the first.
        d.firstList = "ppSRCamara";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Data;
        d.header = titles("Estoque Físico por Data de Produção");
        // The description is cut to 48 to make room for the date: it ends at 62.6, and the date
        // runs from 64 to 84, before the stock columns at 85.2. Code and description are
        // suppressed on repeats, so a product with several dates is named once.
        d.columns = {code(0, true), description(48, 0, true), dateColumn("Data Produção", "DATA_PRODUCAO", 64, 20)};
        // The vector returned by the call lives until the loop ends, and push_back copies each
        // column out of it.
        for (GridColumn& c : stockColumns("QUANTIDADE", F::Average1))
            d.columns.push_back(c);
        d.groups = {captioned("ppGroup3", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA")};
        d.labelKind = LabelKind::LabelAndWeight;
        d.firstList = "ppSRData";
        d.secondList = "ppSubReportDataEnderecadas";
        out.push_back(d);
    }
    {
        // Landscape: 284.3 mm to spread the columns over.
        GridDesign d;
        d.layout = Layout::Rastreabilidade;
        d.header = titles("Estoque Físico por Código de Rastreabilidade");
        d.landscape = true;
        d.detailSize = 8;
        d.captionSize = 9;
        d.headingSize = 9;
        GridColumn trace = column("Rastreabilidade", H::None, "RASTREABILIDADE", F::AsReturned, 92, 40);
        trace.align = Align::Center;
        // Places its own columns instead of using stockColumns, whose positions are for the
        // portrait page. The last one ends at 264 + 20 = 284, just inside the printable width. The
        // average passes false, so a zero average is printed here.
        d.columns = {code(7, true), description(75, 7, true), trace,
                     numeric("Cx", H::NaoEnderecadas, "CAIXAS_NAO_END", F::Count, 134, 10),
                     numeric("Pc", H::NaoEnderecadas, "QTD_PC_NAO_END", F::Count, 145, 10),
                     numeric("Kg", H::NaoEnderecadas, "PESO_NAO_END", F::Weight, 156, 19),
                     numeric("Cx", H::Enderecadas, "CAIXAS_END", F::Count, 177, 10),
                     numeric("Pc", H::Enderecadas, "QTD_PC_END", F::Count, 188, 10),
                     numeric("Kg", H::Enderecadas, "PESO_END", F::Weight, 199, 19),
                     numeric("Cx", H::Total, "CAIXAS", F::Count, 220, 10),
                     numeric("Pc", H::Total, "QTD_PC", F::Count, 231, 10),
                     numeric("Kg", H::Total, "PESO", F::Weight, 242, 20),
                     average(F::Average1, 264, 20, false)};
        GridGroup line = captioned("ppGroup5", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA", false);
        line.headerHeight = 9.5;
        line.itemTop = 4.5;
        // A group that prints nothing: no items, no totals and no height in header or footer. It
        // only makes a break at each product inside the line.
        GridGroup product;
        product.name = "ppGroup6";
        product.breakField = "CODIGO_PRODUTO";
        product.headerHeight = 0;
        product.totals = false;
        product.footerHeight = 0;
        d.groups = {line, product};
        d.firstList = "ppSRR";
        d.secondList = "ppSubReportRastreabilidadeEnderecadas";
        d.usuarioField = "USUARIO";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Grupo;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Família e Grupo", EstoqueEmRule::ProductionOnly);
        d.columns = standardColumns();
        GridGroup family = coded("ppGroup8", "CODIGO_FAMILIA", "Família:", 17, "NOME_FAMILIA");
        GridGroup group = coded("ppGroup9", "CODIGO_GRUPO", "Grupo:", 17, "NOME_GRUPO");
        // coded() turns the fill on; it is taken off here so that the family header alone stands
        // out from the group header nested in it.
        group.headerFill = false;
        group.keepTogether = true;
        d.groups = {family, group};
        d.firstList = "ppSubReport1";
        d.secondList = "ppSubReport2";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::TipoConservacao;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Tipo Conservação", EstoqueEmRule::ProductionOnly);
        d.detailSize = 7;
        d.columns = standardColumns();
        d.groups = {coded("ppGroup10", "ID_TIPO_CONSERVACAO", "Tipo Conservação:", 34, "DESC_TIPO_CONSERVACAO")};
        d.firstList = "ppSubReport3";
        d.secondList = "ppSubReport4";
        d.emissaoCaption = u8("Emissão:");
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::LinhaAbate;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Classificação Abate", EstoqueEmRule::ProductionOnly);
        d.columns = standardColumns();
        // The break field is empty because this group breaks on printed text. The field item gets
        // a fixed name, and breakControl repeats it; the two must stay the same.
        GridGroup g = captioned("ppGroup11", "", "Classificação Abate", 38, "DESCRICAO_LINHA");
        g.items[1].name = "ppDBText168";
        g.breakControl = "ppDBText168";
        d.groups = {g};
        d.firstList = "ppSubReport5";
        d.secondList = "ppSubReport6";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Nomenclatura;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Nomenclatura e Linha Produto");
        d.columns = standardColumns();
        // The outer group restarts the page numbers, so each nomenclature is numbered on its own,
        // and its header and footer are filled to set it apart from the line group inside.
        GridGroup nomenclature = captioned("ppGroup12", "NOMENCLATURA", "Nomenclatura:", 28, "NOMENCLATURA");
        nomenclature.headerFill = true;
        nomenclature.footerFill = true;
        nomenclature.restartPageNumbers = true;
        nomenclature.reprintHeaderAboveFooter = false;
        d.groups = {nomenclature, captioned("ppGroup13", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA")};
        d.firstList = "ppSRL_Nomenclatura";
        d.secondList = "ppSubReportEnderecadas_Nomenclatura";
        d.summaryCaption = "TOTAL";
        // Fixes the size of the totals, which would otherwise follow the detail size.
        d.totalsSize = 7;
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::DataEmbalagem;
        // Set here so that the fallback at the end leaves it alone: the frame is designed with
        // this title, while the header handler receives the titles of d.header.
        d.designedTitle = titleOf("Estoque Físico por Data de Produção", "Sintético");
        d.header = titles("Estoque Físico por Data de Embalagem / Produção", EstoqueEmRule::BaseDateOnly);
        // Two dates have to fit before 85.2, so the description shrinks to 38 and ends at 52.6;
        // the dates run from 53.5 to 68.5 and from 69.5 to 84.5.
        d.columns = {code(0, true), description(38, 0, true), dateColumn("Embalagem", "DATA_ETIQUETA", 53.5, 15),
                     dateColumn("Produção", "DATA_PRODUCAO", 69.5, 15)};
        for (GridColumn& c : stockColumns("QUANTIDADE", F::Average1))
            d.columns.push_back(c);
        d.groups = {captioned("ppGroup18", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA")};
        d.labelKind = LabelKind::LabelAndWeight;
        d.firstList = "ppSubReport7";
        d.secondList = "ppSubReport8";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::Almoxarifado;
        d.diasEstoqueColon = false;
        d.header = titles("Estoque Físico por Almoxarifado");
        d.columns = standardColumns();
        d.groups = {captioned("ppGroup19", "CODIGO_ALMOXARIFADO", "Almoxarifado", 24, "NOME_ALMOXARIFADO")};
        d.firstList = "ppSubReportAlmoxarifadoAna";
        d.secondList = "ppSubReportAlmoxarifadoAnaEnderecadas";
        out.push_back(d);
    }
    {
        GridDesign d;
        d.layout = Layout::DataFornecedor;
        d.header = titles("Estoque Físico por Data de Produção e Fornecedor");
        // Named columns keep these names in the detail row, and their captions become the same
        // names with "Titulo", in place of the numbered ones.
        GridColumn productCode = code(0, true);
        productCode.name = "ppDBText282Forn";
        GridColumn productName = description(57, 0, true);
        productName.name = "ppDBText268Forn";
        // "Data Produção" at 8 pt is about 19 mm: the date column is made that
        // wide, so that its caption keeps clear of "Fornecedor".
        d.columns = {productCode, productName, dateColumn("Data Produção", "DATA_PRODUCAO", 72.5, 20.5),
                     column("Fornecedor", H::None, "FORNECEDOR", F::AsReturned, 94.5, 50.5),
                     numeric("Cx", H::Total, "CAIXAS", F::Count, 146.5, 9),
                     numeric("Pçs", H::Total, "QUANTIDADE", F::Count, 156, 9),
                     numeric("Kg", H::Total, "PESO", F::Weight, 166, 16),
                     average(F::Average1, 183, 14)};
        // Puts the average under TOTAL, so the heading and its fill span 146.5 to 197 instead of
        // stopping at 182. It relies on the average being the last column and still adds no total
        // for it.
        d.columns.back().heading = H::Total;
        GridGroup line = captioned("ppGroup20", "SEQUENCIAL_LINHA", "Linha", 14, "DESCRICAO_LINHA");
        // Has no header, but unlike the product group of the traceability design it leaves the
        // totals and footer height at their defaults.
        GridGroup product;
        product.name = "GroupSeqPRodutoForn";
        product.breakField = "SEQUENCIAL_PRODUTO";
        product.headerHeight = 0;
        product.reprintHeaderOnNewPage = false;
        d.groups = {line, product};
        d.labelKind = LabelKind::LabelAndWeight;
        d.firstList = "SRCamaraForn";
        d.secondList = "ppSubReport10Forn";
        // A value above 0 gives the first label list a column footer of this height.
        d.firstListFooter = 3.4;
        // Makes buildGridReport treat the two report types differently: the analytic one repeats
        // code and description on each row and hides the footers of both groups.
        d.supplierRules = true;
        out.push_back(d);
    }
    // Runs after the blocks, so a design without a title of its own is laid out with its synthetic
    // title.
    for (GridDesign& d : out)
        if (d.designedTitle.isEmpty())
            d.designedTitle = d.header.syntheticTitle;
    return out;
}

} // namespace

// A function-local static is built on the first call, once even with several threads, and stays
// until the program ends, so references into it can be kept.
const std::vector<GridDesign>& gridDesigns()
{
    static const std::vector<GridDesign> designs = makeDesigns();
    return designs;
}

// Searches the table in order and returns a reference into it, not a copy. A layout that has no
// grid design raises std::out_of_range with the layout's name, so callers must ask just for
// layouts in the table.
const GridDesign& gridDesign(Layout layout)
{
    for (const GridDesign& d : gridDesigns())
        if (d.layout == layout)
            return d;
    throw std::out_of_range("no grid design for layout " + layoutName(layout).toStdString());
}

} // namespace stock
