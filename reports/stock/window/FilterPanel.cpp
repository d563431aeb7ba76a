// The EST03 panel's controls and layouts. Sizes follow the font, so the
// window neither clips nor overlaps at another font size or pixel ratio.
#include "reports/stock/window/FilterPanel.h"
#include "reports/stock/window/FilterBindings.h"

#include "reports/stock/core/Filters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace stock {

namespace {

// The captions hold accented letters, which take two bytes each in UTF-8. Read as Latin-1,
// "Câmara" would show two wrong characters in place of the "â".
QString u8(const char* text) { return QString::fromUtf8(text); }

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// A label named after its design text, as the translation table finds it:
// "cap" and the text's letters without accents or spaces.
QLabel* label(QWidget* parent, const char* text)
{
    auto* l = new QLabel(u8(text), parent);
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // drops the mark along with spaces and punctuation. "Tipo Conservação" becomes
    // "capTipoConservacao". Changing a caption's text therefore changes its object name too.
    QString name = QStringLiteral("cap");
    for (const QChar c : l->text().normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
    l->setObjectName(name);
    return l;
}

// For a text whose derived name would not be unique. The "a" between two dates occurs twice, and
// "à" reduces to the same letter, so all three would be called "capa"; their callers pass a name
// instead.
QLabel* label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(u8(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// This aligns the text inside the label. The alignment passed to the grid places the label inside
// its cell, so callers still give one.
QLabel* caption(QWidget* parent, const char* text)
{
    QLabel* l = label(parent, text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// chars sets the width only, not how much can be typed; a length limit has to be set separately,
// as edLinha does.
QLineEdit* edit(QWidget* parent, const char* name, Input rule, int chars = 10)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    setInputRule(e, rule);
    // The width is that of chars zeros plus 12 pixels for frame and margins: with digits 7 pixels
    // wide, 10 characters give 82. Equal minimum and maximum widths keep the layout from
    // stretching the field, and let other controls take their width from it.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 12);
    e->setMaximumWidth(e->minimumWidth());
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const char* text)
{
    auto* c = new QCheckBox(u8(text), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// A row of widgets for the columns right of the captions.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    // The row becomes the parent of the widgets it is given, replacing the panel they were created
    // with, since a layout manages children of its own widget. The trailing stretch takes the
    // spare width, so the widgets stay together at the left.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets) {
        child->setParent(w);
        h->addWidget(child);
    }
    if (stretch)
        h->addStretch(1);
    return w;
}

// The panels share this column scheme: caption in 0, field in 1, lookup button in 2 and
// description in 3, which takes the spare width. Content that does not fit the scheme spans
// columns 1 to 3 and so still starts where the fields do.
QGridLayout* grid(QWidget* panel)
{
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(8, 4, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    g->setColumnStretch(3, 1);
    return g;
}

// captionWidget need not be a label: the product mix row passes its check box, which then sits in
// the caption column.
void codeRow(QGridLayout* g, int r, QWidget* captionWidget, QLineEdit* e, QToolButton* b, QLabel* l)
{
    g->addWidget(captionWidget, r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(e, r, 1);
    g->addWidget(b, r, 2);
    g->addWidget(l, r, 3);
}

// The width of the caption column, shared by the panels so their fields line up.
void alignCaptions(std::initializer_list<QGridLayout*> grids)
{
    // The first pass finds the widest item in column 0 over all the grids, the second gives that
    // width to each of them. With widest captions of 90 and 120, both grids get 120. A grid with
    // nothing in column 0 adds nothing to the width but still receives it, which indents its
    // content to the fields. An item that spans out of column 0 would count with its full width.
    int width = 0;
    for (QGridLayout* g : grids)
        for (int r = 0; r < g->rowCount(); ++r)
            if (QLayoutItem* item = g->itemAtPosition(r, 0))
                width = std::max(width, item->sizeHint().width());
    for (QGridLayout* g : grids)
        g->setColumnMinimumWidth(0, width);
}

void buildFilters(StockPanelControls& c, QWidget* p, QGridLayout* g)
{
    // r is the next free grid row. Where a row takes two addWidget calls, only the second one
    // increments r; moving the increment to the first would put the caption and its field on
    // different rows.
    int r = 0;
    c.edt_empresa = edit(p, "edt_empresa", Input::Free);
    c.btn_empresa = lookupButton(p, QStringLiteral("btn_empresa"));
    c.Label4 = descriptionLabel(p, QStringLiteral("Label4"));
    codeRow(g, r++, caption(p, "Empresa"), c.edt_empresa, c.btn_empresa, c.Label4);

    c.Edt_Almoxarifado = edit(p, "Edt_Almoxarifado", Input::Free);
    c.b_almoxarifado = lookupButton(p, QStringLiteral("b_almoxarifado"));
    c.lbl_AlmoxarifadoDescricao = descriptionLabel(p, QStringLiteral("lbl_AlmoxarifadoDescricao"));
    codeRow(g, r++, caption(p, "Almoxarifado"), c.Edt_Almoxarifado, c.b_almoxarifado, c.lbl_AlmoxarifadoDescricao);

    c.edLinha = edit(p, "edLinha", Input::Digits, 10);
    // The limit on typing is separate from the width of 10 passed to edit.
    c.edLinha->setMaxLength(10);
    c.b_Linha = lookupButton(p, QStringLiteral("b_Linha"));
    c.lblLinha = descriptionLabel(p, QStringLiteral("lblLinha"));
    codeRow(g, r++, caption(p, "Linha de Produto"), c.edLinha, c.b_Linha, c.lblLinha);

    c.edCamara = edit(p, "edCamara", Input::DigitsAndMinus);
    c.b_Camara = lookupButton(p, QStringLiteral("b_Camara"));
    c.lblCamara = descriptionLabel(p, QStringLiteral("lblCamara"));
    codeRow(g, r++, caption(p, "Câmara"), c.edCamara, c.b_Camara, c.lblCamara);

    c.edContrato = edit(p, "edContrato", Input::DigitsAndMinus);
    c.b_Contrato = lookupButton(p, QStringLiteral("b_Contrato"));
    c.lblContrato = descriptionLabel(p, QStringLiteral("lblContrato"));
    codeRow(g, r++, caption(p, "Contrato"), c.edContrato, c.b_Contrato, c.lblContrato);

    c.edtConservacao = edit(p, "edtConservacao", Input::DigitsAndMinus);
    c.btnConservacao = lookupButton(p, QStringLiteral("btnConservacao"));
    c.txtConservacao = descriptionLabel(p, QStringLiteral("txtConservacao"));
    codeRow(g, r++, caption(p, "Tipo Conservação"), c.edtConservacao, c.btnConservacao, c.txtConservacao);

    c.EdtProduto = edit(p, "EdtProduto", Input::Free);
    c.SpeedButton1 = lookupButton(p, QStringLiteral("SpeedButton1"));
    c.Label8 = descriptionLabel(p, QStringLiteral("Label8"));
    codeRow(g, r++, caption(p, "Código Produto"), c.EdtProduto, c.SpeedButton1, c.Label8);

    c.ckbMixProduto = check(p, "ckbMixProduto", "Mix de Produto");
    c.edtMixProduto = edit(p, "edtMixProduto", Input::Free);
    c.btnMixProduto = lookupButton(p, QStringLiteral("btnMixProduto"));
    c.txtMixProduto = descriptionLabel(p, QStringLiteral("txtMixProduto"));
    codeRow(g, r++, c.ckbMixProduto, c.edtMixProduto, c.btnMixProduto, c.txtMixProduto);

    auto* sif = new QPlainTextEdit(p);
    sif->setObjectName(QStringLiteral("MemoSIF"));
    sif->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character, so the memo does not
    // trap the keyboard.
    sif->setTabChangesFocus(true);
    sif->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for three lines plus the frame and the document margin on both sides, but not less than
    // the editor's own minimum. With a line spacing of 16, a frame of 1 and a margin of 4, that is
    // 48 + 2 + 8 = 58 pixels.
    sif->setFixedHeight(std::max(sif->minimumSizeHint().height(),
                                 sif->fontMetrics().lineSpacing() * 3 + 2 * sif->frameWidth()
                                     + 2 * int(sif->document()->documentMargin())));
    // Twice the width of a default edit field, so edt_empresa must exist by now. A fixed width
    // sets the maximum too, which the two list memos read later to match this one.
    sif->setFixedWidth(c.edt_empresa->minimumWidth() * 2);
    c.MemoSIF = sif;
    g->addWidget(caption(p, "SIF"), r, 0, Qt::AlignRight | Qt::AlignTop);
    g->addWidget(row(p, {sif}), r++, 1, 1, 3);

    c.chkTendal = check(p, "chkTendal", "Tendal");
    c.chkDesossa = check(p, "chkDesossa", "Desossa");
    c.chkMiudos = check(p, "chkMiudos", "Miúdos");
    c.chkSubProduto = check(p, "chkSubProduto", "Sub-Produto");
    g->addWidget(caption(p, "Tipo Produto"), r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(row(p, {c.chkTendal, c.chkDesossa, c.chkMiudos, c.chkSubProduto}), r++, 1, 1, 3);

    c.ckbDataBase = check(p, "ckbDataBase", "Data Base");
    c.edtDataBase = new DateField(p, QStringLiteral("edtDataBase"));
    // The date starts disabled beside its check box, as do the two date ranges below. Nothing in
    // this builder enables them again.
    c.edtDataBase->setEnabled(false);
    g->addWidget(c.ckbDataBase, r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(row(p, {c.edtDataBase, c.edtDataBase->calendarButton()}), r++, 1, 1, 3);

    c.Chk_Periodo = check(p, "Chk_Periodo", "Data Produção");
    c.DT_Inicial = new DateField(p, QStringLiteral("DT_Inicial"));
    c.DT_Final = new DateField(p, QStringLiteral("DT_Final"));
    c.DT_Inicial->setEnabled(false);
    c.DT_Final->setEnabled(false);
    g->addWidget(c.Chk_Periodo, r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(row(p, {c.DT_Inicial, c.DT_Inicial->calendarButton(), label(p, "capProducaoAte", "a"), c.DT_Final,
                        c.DT_Final->calendarButton()}), r++, 1, 1, 3);

    c.chk_dataEmbalagem = check(p, "chk_dataEmbalagem", "Data Embalagem");
    c.DT_EmbalagemInicio = new DateField(p, QStringLiteral("DT_EmbalagemInicio"));
    c.DT_EmbalagemFim = new DateField(p, QStringLiteral("DT_EmbalagemFim"));
    c.DT_EmbalagemInicio->setEnabled(false);
    c.DT_EmbalagemFim->setEnabled(false);
    g->addWidget(c.chk_dataEmbalagem, r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(row(p, {c.DT_EmbalagemInicio, c.DT_EmbalagemInicio->calendarButton(), label(p, "capEmbalagemAte", "a"),
                        c.DT_EmbalagemFim, c.DT_EmbalagemFim->calendarButton()}), r++, 1, 1, 3);

    c.EdtDiasEstoqueIni = edit(p, "EdtDiasEstoqueIni", Input::DigitsAndMinus, 6);
    c.EdtDiasEstoqueFim = edit(p, "EdtDiasEstoqueFim", Input::DigitsAndMinus, 6);
    g->addWidget(caption(p, "Dias Estoque"), r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(row(p, {c.EdtDiasEstoqueIni, label(p, "capDiasAte", "à"), c.EdtDiasEstoqueFim}), r++, 1, 1, 3);

    c.edtEspecieMovimento = new ListMemo(p, QStringLiteral("edtEspecieMovimento"));
    c.edtEspecieMovimento->setFixedWidth(c.MemoSIF->maximumWidth());
    c.btnEspecieMovimento = lookupButton(p, QStringLiteral("btnEspecieMovimento"));
    g->addWidget(caption(p, "Espécie Movimento"), r, 0, Qt::AlignRight | Qt::AlignTop);
    auto* kinds = row(p, {c.edtEspecieMovimento, c.btnEspecieMovimento});
    // The cast holds because row always installs a QHBoxLayout. Top alignment keeps the button
    // level with the memo's first line instead of centring it on the memo's height.
    static_cast<QHBoxLayout*>(kinds->layout())->setAlignment(c.btnEspecieMovimento, Qt::AlignTop);
    g->addWidget(kinds, r++, 1, 1, 3);
}

} // namespace

// The pointers are copied as they are at the time of the call, so the panel must have been built
// first; before that, the pairs hold null.
std::vector<LookupKey> lookupKeys(const StockPanelControls& c)
{
    return {{c.edt_empresa, c.btn_empresa},       {c.Edt_Almoxarifado, c.b_almoxarifado},
            {c.edLinha, c.b_Linha},               {c.edCamara, c.b_Camara},
            {c.edContrato, c.b_Contrato},         {c.edtConservacao, c.btnConservacao},
            {c.EdtProduto, c.SpeedButton1},       {c.edtMixProduto, c.btnMixProduto},
            {c.Edt_Endereco, c.SpB_Endereco},     {c.edtEspecieMovimento, c.btnEspecieMovimento},
            {c.memoLoteAbate, c.btnLoteAbate}};
}

// The steps depend on their order: the filter panel comes first because the lot memo takes its
// width from MemoSIF, captions are aligned once the grids are filled, and the defaults are written
// last because writePanel reaches through every bound control pointer. client must not have a
// layout yet, as Qt refuses a second one.
void buildStockPanel(StockPanelControls& c, QWidget* client)
{
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    // The panels touch each other; the gaps between their contents come from the margins set in
    // grid.
    column->setSpacing(0);

    c.pnlFiltro = panel(client, "pnlFiltro");
    c.pnlFiltro->setFrameShape(QFrame::StyledPanel);
    QGridLayout* filters = grid(c.pnlFiltro);
    buildFilters(c, c.pnlFiltro, filters);
    column->addWidget(c.pnlFiltro);

    c.pnlLote = panel(client, "pnlLote");
    c.pnlLote->setFrameShape(QFrame::StyledPanel);
    QGridLayout* lote = grid(c.pnlLote);
    c.memoLoteAbate = new ListMemo(c.pnlLote, QStringLiteral("memoLoteAbate"));
    c.memoLoteAbate->setFixedWidth(c.MemoSIF->maximumWidth());
    c.btnLoteAbate = lookupButton(c.pnlLote, QStringLiteral("btnLoteAbate"));
    lote->addWidget(caption(c.pnlLote, "Lote Abate"), 0, 0, Qt::AlignRight | Qt::AlignTop);
    auto* lots = row(c.pnlLote, {c.memoLoteAbate, c.btnLoteAbate});
    static_cast<QHBoxLayout*>(lots->layout())->setAlignment(c.btnLoteAbate, Qt::AlignTop);
    lote->addWidget(lots, 0, 1, 1, 3);
    column->addWidget(c.pnlLote);

    c.pnlChekCamara = panel(client, "pnlChekCamara");
    QGridLayout* sale = grid(c.pnlChekCamara);
    c.chkListarSomenteCaixasDisponivel = check(c.pnlChekCamara, "chkListarSomenteCaixasDisponivel",
                                               "Listar Somente Caixas em Câmaras Disponíveis para Venda");
    // Column 0 stays empty, so the check box lines up with the fields above once alignCaptions has
    // set that column's width.
    sale->addWidget(c.chkListarSomenteCaixasDisponivel, 0, 1, 1, 3);
    column->addWidget(c.pnlChekCamara);

    c.pnlListarCaixasProducaoBloqueada = panel(client, "pnlListarCaixasProducaoBloqueada");
    QGridLayout* blocked = grid(c.pnlListarCaixasProducaoBloqueada);
    // The order of the texts matters: the position of the chosen item, 0 to 2 here, is what
    // readPanel converts into the filter's value. Reordering or inserting a text would change what
    // a choice means.
    c.grpbxProducaoBloqueada = new RadioGroup(c.pnlListarCaixasProducaoBloqueada, QStringLiteral("grpbxProducaoBloqueada"),
                                              u8("Produção Bloqueada"),
                                              {QStringLiteral("Listar"), u8("Não Listar"), QStringLiteral("Lista somente bloqueadas")});
    blocked->addWidget(c.grpbxProducaoBloqueada, 0, 1, 1, 3);
    column->addWidget(c.pnlListarCaixasProducaoBloqueada);

    c.pnlquebra = panel(client, "pnlquebra");
    c.pnlquebra->setFrameShape(QFrame::StyledPanel);
    auto* breakColumn = new QVBoxLayout(c.pnlquebra);
    breakColumn->setContentsMargins(0, 0, 0, 0);
    breakColumn->setSpacing(0);

    c.Pnl_Quebra = panel(c.pnlquebra, "Pnl_Quebra");
    QGridLayout* quebra = grid(c.Pnl_Quebra);
    c.cmbQuebra = new QComboBox(c.Pnl_Quebra);
    c.cmbQuebra->setObjectName(QStringLiteral("cmbQuebra"));
    // Position i must show the caption of breakAt(i), because readPanel turns the current position
    // back into a break with the same function.
    for (int i = 0; i < kBreakCount; ++i)
        c.cmbQuebra->addItem(breakCaption(breakAt(i)));
    c.cmbQuebra->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    quebra->addWidget(caption(c.Pnl_Quebra, "Quebra"), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    quebra->addWidget(row(c.Pnl_Quebra, {c.cmbQuebra}), 0, 1, 1, 3);
    breakColumn->addWidget(c.Pnl_Quebra);

    c.Pnl_CamaraEndereco = panel(c.pnlquebra, "Pnl_CamaraEndereco");
    auto* address = new QVBoxLayout(c.Pnl_CamaraEndereco);
    address->setContentsMargins(0, 0, 0, 0);
    address->setSpacing(0);
    c.Pnl_Endereco = panel(c.Pnl_CamaraEndereco, "Pnl_Endereco");
    QGridLayout* code = grid(c.Pnl_Endereco);
    c.Edt_Endereco = edit(c.Pnl_Endereco, "Edt_Endereco", Input::DigitsAndMinus);
    c.SpB_Endereco = lookupButton(c.Pnl_Endereco, QStringLiteral("SpB_Endereco"));
    c.Lbl_Endereco = descriptionLabel(c.Pnl_Endereco, QStringLiteral("Lbl_Endereco"));
    codeRow(code, 0, caption(c.Pnl_Endereco, "Endereço"), c.Edt_Endereco, c.SpB_Endereco, c.Lbl_Endereco);
    address->addWidget(c.Pnl_Endereco);
    c.Pnl_EstruturaEndereco = panel(c.Pnl_CamaraEndereco, "Pnl_EstruturaEndereco");
    QGridLayout* parts = grid(c.Pnl_EstruturaEndereco);
    c.Edt_CamaraRua = edit(c.Pnl_EstruturaEndereco, "Edt_CamaraRua", Input::Free, 4);
    c.Edt_CamaraColuna = edit(c.Pnl_EstruturaEndereco, "Edt_CamaraColuna", Input::Free, 4);
    c.Edt_CamaraNivel = edit(c.Pnl_EstruturaEndereco, "Edt_CamaraNivel", Input::Free, 4);
    c.Edt_CamaraApto = edit(c.Pnl_EstruturaEndereco, "Edt_CamaraApto", Input::Free, 4);
    parts->addWidget(caption(c.Pnl_EstruturaEndereco, "Rua"), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    parts->addWidget(row(c.Pnl_EstruturaEndereco,
                         {c.Edt_CamaraRua, label(c.Pnl_EstruturaEndereco, "Coluna"), c.Edt_CamaraColuna,
                          label(c.Pnl_EstruturaEndereco, "Nível"), c.Edt_CamaraNivel, label(c.Pnl_EstruturaEndereco, "Apto"),
                          c.Edt_CamaraApto}),
                     0, 1, 1, 3);
    address->addWidget(c.Pnl_EstruturaEndereco);
    // The address parts are hidden in their own right as well as through their parent, so showing
    // Pnl_CamaraEndereco alone does not reveal them. readPanel copies this row's own hidden state
    // into the filters. A hidden panel takes no space in the column.
    c.Pnl_EstruturaEndereco->setVisible(false);
    c.Pnl_CamaraEndereco->setVisible(false);
    breakColumn->addWidget(c.Pnl_CamaraEndereco);

    c.Pnl_Opcao = panel(c.pnlquebra, "Pnl_Opcao");
    QGridLayout* options = grid(c.Pnl_Opcao);
    // As with the blocked-production group, the order of the texts fixes the positions that are
    // read into the filters, for this group and the next.
    c.rgTipoRelatorio = new RadioGroup(c.Pnl_Opcao, QStringLiteral("rgTipoRelatorio"), u8("Opção"),
                                       {u8("Analítico"), u8("Sintético")});
    c.rgOrdenacao = new RadioGroup(c.Pnl_Opcao, QStringLiteral("rgOrdenacao"), QString(),
                                   {u8("Ordem Código"), u8("Ordem Alfabética")});
    c.chkAgruparEnderecadas = check(c.Pnl_Opcao, "chkAgruparEnderecadas", "Agrupar Etiquetas Endereçadas");
    c.chkAgruparEnderecadas->setEnabled(false);
    // The options span all four columns, starting at column 0. That is why this grid is not passed
    // to alignCaptions: the whole row would count as a caption and push every field to the right.
    options->addWidget(row(c.Pnl_Opcao, {c.rgTipoRelatorio, c.rgOrdenacao, c.chkAgruparEnderecadas}), 0, 0, 1, 4);
    breakColumn->addWidget(c.Pnl_Opcao);
    column->addWidget(c.pnlquebra);
    // Takes up the spare height, so the panels stay packed at the top when the window is taller
    // than they need.
    column->addStretch(1);

    // Runs after the last row is added, since rows added later would not be measured.
    alignCaptions({filters, lote, sale, blocked, quebra, code, parts});

    // Tab order: the filter panel as designed, then the panels in their order.
    const std::vector<QWidget*> order{
        c.edt_empresa, c.Edt_Almoxarifado, c.edLinha, c.edCamara, c.edContrato, c.edtConservacao, c.EdtProduto,
        c.ckbMixProduto, c.edtMixProduto, c.MemoSIF, c.chkTendal, c.chkDesossa, c.chkMiudos, c.chkSubProduto,
        c.ckbDataBase, c.edtDataBase, c.Chk_Periodo, c.DT_Inicial, c.DT_Final, c.EdtDiasEstoqueIni,
        c.EdtDiasEstoqueFim, c.edtEspecieMovimento, c.chk_dataEmbalagem, c.DT_EmbalagemInicio, c.DT_EmbalagemFim,
        c.memoLoteAbate, c.chkListarSomenteCaixasDisponivel, c.grpbxProducaoBloqueada->item(0), c.cmbQuebra,
        c.Edt_Endereco, c.Edt_CamaraRua, c.Edt_CamaraColuna, c.Edt_CamaraNivel, c.Edt_CamaraApto,
        c.rgTipoRelatorio->item(1), c.rgOrdenacao->item(0), c.chkAgruparEnderecadas};
    // Each call places one widget directly after its predecessor, so going through the pairs from
    // front to back links the whole chain. It can differ from the layout: chk_dataEmbalagem
    // follows edtEspecieMovimento here, though it sits two rows above it. A radio group takes part
    // through a single one of its items.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Every field starts from the filters' defaults, written there alone.
    writePanel(c, StockFilters{});
}

} // namespace stock
