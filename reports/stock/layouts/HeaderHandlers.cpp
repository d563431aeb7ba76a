/*
 * Fills, shows and hides the page-header controls from the text snapshot and the filters, and
 * arranges the product layout's optional columns by break. Both header functions write the shared
 * filter texts first and then settle the period pairs; they differ in the title, the "Estoque em"
 * rule and the company, address and user labels. Roles are dereferenced without a null test, so a
 * layout must supply every control its header function touches. Product titles and column
 * positions depend on the same break value and must be given the same one.
 */
#include "reports/stock/layouts/HeaderHandlers.h"

namespace stock {

void MarcaProducaoBloqueada(report::CheckBox& box, report::Label& label, int item)
{
    switch (item) {
    case Listar:
        box.visible = label.visible = true;
        box.checked = true;
        label.caption = QString::fromUtf8("Listar Caixas com produção \"Bloqueada\"");
        break;
    case NaoListar:
        box.visible = label.visible = false;
        box.checked = false;
        label.caption.clear();
        break;
    case SomenteBloqueadas:
        box.visible = label.visible = true;
        box.checked = true;
        label.caption = QString::fromUtf8("Listar Caixas somente com produção \"Bloqueada\"");
        break;
    default:
        break;
    }
}

namespace {

// The text is assigned even when the pair is hidden, so a caller that wants nothing left in the
// control passes an empty string.
void showPair(report::Control* caption, report::Label* value, bool shown, const QString& text)
{
    caption->visible = shown;
    value->visible = shown;
    value->caption = text;
}

void setEstoqueEm(const HeaderRoles& r, bool shown)
{
    r.estoqueEmCaption->visible = shown;
    r.estoqueEmValue->visible = shown;
}

void setLogo(const HeaderRoles& r, const HeaderTexts& t)
{
    r.logo->picture = t.logo; // a null logo clears the box
}

void setOptions(const HeaderRoles& r, const StockFilters& f)
{
    r.disponivel->checked = f.chkListarSomenteCaixasDisponivel;
    MarcaProducaoBloqueada(*r.bloqueada, *r.bloqueadaLabel, f.grpbxProducaoBloqueada);
}

// The filters every header prints: logo, the code fields, the lists, the
// optional mix and base date, and the two options.
void setFilterTexts(const HeaderRoles& r, const HeaderTexts& t, const StockFilters& f)
{
    setLogo(r, t);
    r.linha->caption = t.linha;
    r.camara->caption = t.camara;
    r.contrato->caption = t.contrato;
    r.conservacao->caption = t.conservacao;
    r.produto->caption = t.produto;
    r.almoxarifado->caption = t.almoxarifado;
    r.diasEstoque->caption = t.diasEstoque;
    r.sif->text = t.sif;
    r.especieMovimento->text = t.especieMovimento;
    // Only visibility follows these two options; the text goes in either way, unlike the periods,
    // whose text is emptied when they are off.
    showPair(r.mixCaption, r.mixValue, f.ckbMixProduto, t.mixProduto);
    showPair(r.dataBaseCaption, r.dataBaseValue, f.ckbDataBase, t.dataBase);
    setOptions(r, f);
}

// Production period, base date and packing period, in the order that lets
// the base date win over the production period.
void setPeriods(const HeaderRoles& r, const HeaderTexts& t, const StockFilters& f, EstoqueEmRule rule)
{
    showPair(r.producaoCaption, r.producaoValue, f.Chk_Periodo, f.Chk_Periodo ? t.producao : QString());
    // The rule and the production period decide first, then the base date may still hide the pair.
    // With only the production period on, BaseDateOnly shows it and the other two rules hide it;
    // with only the base date on, ProductionOnly alone shows it.
    setEstoqueEm(r, rule == EstoqueEmRule::BaseDateOnly || !f.Chk_Periodo);
    if (rule != EstoqueEmRule::ProductionOnly && f.ckbDataBase)
        setEstoqueEm(r, false);
    showPair(r.embalagemCaption, r.embalagemValue, f.chk_dataEmbalagem,
             f.chk_dataEmbalagem ? t.embalagem : QString());
}

} // namespace

void applyStandardHeader(const HeaderRoles& r, const HeaderTexts& t, const StockFilters& f, const HeaderDesign& design)
{
    setFilterTexts(r, t, f);
    // Any type other than Analitico takes the synthetic title.
    r.title->caption = f.rgTipoRelatorio == Analitico ? design.analyticTitle : design.syntheticTitle;
    setPeriods(r, t, f, design.rule);
}

void applyChamberAddressHeader(const HeaderRoles& r, const HeaderTexts& t, const StockFilters& f)
{
    setFilterTexts(r, t, f);
    r.empresa->caption = t.empresa;
    r.endereco->caption = t.endereco;
    r.usuario->caption = t.usuario;
    setPeriods(r, t, f, EstoqueEmRule::Standard);
}

namespace {

struct ProductArrangement {
    bool sif;
    bool validade;
    double diasProducaoCaption, diasProducao;
    double diasValidadeCaption, diasValidade;
};

void place(report::Control* caption, report::Control* value, double captionLeft, double valueLeft)
{
    // A right-aligned caption keeps its right edge on its value's.
    caption->left = captionLeft;
    // With lefts of 104.9 and 112.1 and a value 10 wide, the caption becomes 17.2 wide and both
    // end at 122.1. The value's own width is never changed, so repeated calls give the same
    // result.
    caption->width = valueLeft + value->width - captionLeft;
    value->left = valueLeft;
}

} // namespace

void arrangeProductColumns(const ProductColumns& c, Break quebra)
{
    // The default, with neither optional column, serves every break but the two below. ProdutoSif
    // moves the day columns right by about 15 to 16 and ProdutoValidade by about 22 to 23, which
    // frees the space from 105 on.
    ProductArrangement a{false, false, 104.9, 112.1, 126.9, 134.1};
    if (quebra == Break::ProdutoValidade)
        a = {false, true, 126.6, 133.7, 149.9, 157.1};
    else if (quebra == Break::ProdutoSif)
        a = {true, false, 119.8, 126.9, 143.2, 150.3};
    c.sifCaption->visible = c.sif->visible = a.sif;
    c.validadeCaption->visible = c.validade->visible = a.validade;
    // Both optional columns sit at nearly the same spot, which works because no arrangement shows
    // the two together.
    c.sifCaption->left = c.sif->left = 105.0;
    c.validadeCaption->left = c.validade->left = 105.3;
    place(c.diasProducaoCaption, c.diasProducao, a.diasProducaoCaption, a.diasProducao);
    place(c.diasValidadeCaption, c.diasValidade, a.diasValidadeCaption, a.diasValidade);
}

HeaderDesign productHeaderDesign(Break quebra)
{
    // Breaks other than these two fall back to the plain title, just as arrangeProductColumns
    // falls back to its default positions.
    const QString kind = quebra == Break::ProdutoValidade ? QString::fromUtf8("Estoque Físico Produto, Data Produção e Validade")
        : quebra == Break::ProdutoSif ? QString::fromUtf8("Estoque Físico Produto, Data Produção e SIF")
                                      : QString::fromUtf8("Estoque Físico por Produto e Data de Produção");
    return {kind + QString::fromUtf8(" (Sintético)"), kind + QString::fromUtf8(" (Analítico)"), EstoqueEmRule::Standard};
}

} // namespace stock
