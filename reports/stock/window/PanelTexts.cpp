/*
 * Holds the panel's wording as constant tables and feeds it to the window's translation table,
 * matched by object name and property. Registering only stores the texts; the window applies them
 * afterwards. The break list and the description labels are handled apart, by functions that take
 * a language number and must be called again when the language changes. A description label
 * carries its Portuguese text in a dynamic property beside the text shown, which lets the report
 * get back the printed form. Language numbers outside 1 to 3 fall back to Portuguese throughout.
 */
#include "reports/stock/window/PanelTexts.h"

#include "platform/ui/TranslationTable.h"
#include "reports/stock/core/Filters.h"

#include <QComboBox>
#include <QLabel>
#include <iterator>

namespace stock {

namespace {

// The tables hold accented text as UTF-8 bytes; decoding them explicitly keeps the result
// independent of the system's encoding.
QString u8(const char* s) { return QString::fromUtf8(s); }

// One property of one component in the three languages. A component with two translated properties
// takes two rows, as the filter buttons do with text and toolTip. The members are plain pointers
// to literals, which lets the tables be constexpr.
struct Texts {
    // The component's object name; a row whose name differs from the one set on the widget does
    // not reach it.
    const char* name;
    const char* property;
    const char* pt;
    const char* es;
    const char* en;
};

// Names ending in a number are radio buttons: RadioGroup names its buttons after the group plus
// the item index, so "grpbxProducaoBloqueada_2" is that group's third item. Reordering a group's
// items means renumbering its rows here. The group's own caption is the "title" property, while
// its buttons use "text".
constexpr Texts kTexts[] = {
    {"capEmpresa", "text", "Empresa", "Empresa", "Company"},
    {"capAlmoxarifado", "text", "Almoxarifado", "Almacén", "Warehouse"},
    {"capLinhadeProduto", "text", "Linha de Produto", "Línea de Producto", "Product Line"},
    {"capCamara", "text", "Câmara", "Cámara", "Cold Room"},
    {"capContrato", "text", "Contrato", "Contrato", "Contract"},
    {"capTipoConservacao", "text", "Tipo Conservação", "Tipo Conservación", "Storage Type"},
    {"capCodigoProduto", "text", "Código Produto", "Código Producto", "Product Code"},
    {"capTipoProduto", "text", "Tipo Produto", "Tipo Producto", "Product Type"},
    {"capDiasEstoque", "text", "Dias Estoque", "Días en Stock", "Days in Stock"},
    {"capEspecieMovimento", "text", "Espécie Movimento", "Tipo de Movimiento", "Movement Type"},
    {"capLoteAbate", "text", "Lote Abate", "Lote de Faena", "Slaughter Lot"},
    {"capQuebra", "text", "Quebra", "Quiebre", "Break by"},
    {"capEndereco", "text", "Endereço", "Ubicación", "Location"},
    {"capRua", "text", "Rua", "Pasillo", "Aisle"},
    {"capColuna", "text", "Coluna", "Columna", "Column"},
    {"capNivel", "text", "Nível", "Nivel", "Level"},
    {"capApto", "text", "Apto", "Posición", "Slot"},
    {"capProducaoAte", "text", "a", "a", "to"},
    {"capEmbalagemAte", "text", "a", "a", "to"},
    {"capDiasAte", "text", "à", "a", "to"},
    {"ckbMixProduto", "text", "Mix de Produto", "Mix de Producto", "Product Mix"},
    {"chkTendal", "text", "Tendal", "Canales", "Carcasses"},
    {"chkDesossa", "text", "Desossa", "Deshuese", "Deboning"},
    {"chkMiudos", "text", "Miúdos", "Menudencias", "Offal"},
    {"chkSubProduto", "text", "Sub-Produto", "Subproducto", "By-Product"},
    {"ckbDataBase", "text", "Data Base", "Fecha Base", "Base Date"},
    {"Chk_Periodo", "text", "Data Produção", "Fecha Producción", "Production Date"},
    {"chk_dataEmbalagem", "text", "Data Embalagem", "Fecha Embalaje", "Packing Date"},
    {"chkListarSomenteCaixasDisponivel", "text", "Listar Somente Caixas em Câmaras Disponíveis para Venda",
     "Listar solo cajas en cámaras disponibles para la venta", "List only boxes in cold rooms available for sale"},
    {"chkAgruparEnderecadas", "text", "Agrupar Etiquetas Endereçadas", "Agrupar etiquetas con ubicación",
     "Group labels with a location"},
    {"grpbxProducaoBloqueada", "title", "Produção Bloqueada", "Producción Bloqueada", "Blocked Production"},
    {"grpbxProducaoBloqueada_0", "text", "Listar", "Mostrar", "List"},
    {"grpbxProducaoBloqueada_1", "text", "Não Listar", "No mostrar", "Do not list"},
    {"grpbxProducaoBloqueada_2", "text", "Lista somente bloqueadas", "Solo bloqueadas", "Blocked only"},
    {"rgTipoRelatorio", "title", "Opção", "Opción", "Option"},
    {"rgTipoRelatorio_0", "text", "Analítico", "Detallado", "Detailed"},
    {"rgTipoRelatorio_1", "text", "Sintético", "Resumido", "Summary"},
    {"rgOrdenacao_0", "text", "Ordem Código", "Orden por código", "By code"},
    {"rgOrdenacao_1", "text", "Ordem Alfabética", "Orden alfabético", "Alphabetical"},
};

// The tool bar's buttons of the saved filters, and what their dialogs say.
constexpr Texts kFilterSetButtons[] = {
    {"B_SalvarFiltro", "text", "Salvar &filtro", "Guardar &filtro", "Save &filter"},
    {"B_SalvarFiltro", "toolTip", "Salvar os filtros com um nome", "Guardar los filtros con un nombre",
     "Save the filters under a name"},
    {"B_AbrirFiltro", "text", "&Abrir filtro", "&Abrir filtro", "&Open filter"},
    {"B_AbrirFiltro", "toolTip", "Abrir filtros salvos", "Abrir filtros guardados", "Open saved filters"},
    {"B_FiltroPadrao", "text", "Filtro &padrão", "Filtro &predeterminado", "&Default filter"},
    {"B_FiltroPadrao", "toolTip", "Voltar aos filtros iniciais", "Volver a los filtros iniciales",
     "Back to the initial filters"},
};
// Texts looked up by key rather than tied to a component: column 0 is the key, columns 1 to 3 are
// Portuguese, Spanish and English. Each translation of FiltroSubstituir has to keep its %1, the
// place of the filter's name.
constexpr const char* kFilterSetConstants[][4] = {
    {"SalvarFiltroTitulo", "Salvar filtro", "Guardar filtro", "Save filter"},
    {"SalvarFiltroPergunta", "Nome do filtro:", "Nombre del filtro:", "Filter name:"},
    {"AbrirFiltroTitulo", "Abrir filtro", "Abrir filtro", "Open filter"},
    {"AbrirFiltroPergunta", "Filtros salvos:", "Filtros guardados:", "Saved filters:"},
    {"FiltroSubstituir", "Já existe um filtro salvo com o nome \"%1\". Deseja substituí-lo?",
     "Ya existe un filtro guardado con el nombre \"%1\". ¿Desea reemplazarlo?",
     "A saved filter named \"%1\" already exists. Replace it?"},
    {"FiltroNenhum", "Não há filtros salvos.", "No hay filtros guardados.", "There are no saved filters."},
};

// The descriptions' marks for every code, as printed (Portuguese), then in
// Spanish and English.
constexpr const char* kDescriptionMarks[][3] = {
    {"<Todas>", "<Todas>", "<All>"},
    {"<Todos>", "<Todos>", "<All>"},
};

// Where a label keeps its description as printed.
constexpr const char* kPrintedProperty = "printedDescription";

// These buttons all get the same tool tip, so the object names are enough; a new lookup button
// needs its name added to be translated.
constexpr const char* kLookupButtons[] = {"btn_empresa", "b_almoxarifado", "b_Linha", "b_Camara", "b_Contrato",
                                          "btnConservacao", "SpeedButton1", "btnMixProduto", "SpB_Endereco",
                                          "btnLoteAbate", "btnEspecieMovimento"};

// Names of the fields, not of their calendar buttons: the suffix is added when the tool tips are
// registered.
constexpr const char* kDateFields[] = {"edtDataBase", "DT_Inicial", "DT_Final", "DT_EmbalagemInicio", "DT_EmbalagemFim"};

// The break list as in Break's order: Portuguese, Spanish, English.
constexpr const char* kBreaks[][3] = {
    {"por Linha de Produto", "por Línea de Producto", "by Product Line"},
    {"por Contrato", "por Contrato", "by Contract"},
    {"por Data de Produção", "por Fecha de Producción", "by Production Date"},
    {"por Data de Embalagem e Data de Produção", "por Fecha de Embalaje y Fecha de Producción",
     "by Packing Date and Production Date"},
    {"por Produto e Data de Produção", "por Producto y Fecha de Producción", "by Product and Production Date"},
    {"por Câmara", "por Cámara", "by Cold Room"},
    {"por Código de Rastreabilidade", "por Código de Trazabilidad", "by Traceability Code"},
    {"por Produto, Data de Produção e Validade", "por Producto, Fecha de Producción y Vencimiento",
     "by Product, Production Date and Expiry"},
    {"por Produto, Data de Produção e SIF", "por Producto, Fecha de Producción y SIF",
     "by Product, Production Date and SIF"},
    {"por Família e Grupo", "por Familia y Grupo", "by Family and Group"},
    {"por Tipo Conversão", "por Tipo de Conservación", "by Storage Type"},
    {"por Classificação Abate", "por Clasificación de Faena", "by Slaughter Grade"},
    {"por Nomenclatura e Linha de Produto", "por Nomenclatura y Línea de Producto", "by Nomenclature and Product Line"},
    {"por Lote Separação", "por Lote de Separación", "by Picking Lot"},
    {"por Camara e Endereço", "por Cámara y Ubicación", "by Cold Room and Location"},
    {"por Almoxarifado", "por Almacén", "by Warehouse"},
    {"por Data de Produção e Fornecedor", "por Fecha de Producción y Proveedor", "by Production Date and Supplier"},
};
// A break added without its caption stops the build here. Only the number is checked: two rows in
// the wrong order would still compile and show each other's caption.
static_assert(std::size(kBreaks) == std::size_t(kBreakCount));

} // namespace

// Only fills the table. The caller has to apply the table afterwards for the widgets to show these
// texts.
void addPanelTexts(ui::TranslationTable& t)
{
    t.addProperty(QString(), "windowTitle",
                  {u8("EST03 - Estoque Físico de Produto Acabado"), u8("EST03 - Stock Físico de Producto Terminado"),
                   u8("EST03 - Physical Stock of Finished Goods")});
    // The print form keeps its export button hidden; this window shows it.
    t.addProperty(u8("B_Exportar"), "text", {u8("E&xportar"), u8("E&xportar"), u8("E&xport")});
    // The same component as above with another property: text and tool tip are separate entries.
    t.addProperty(u8("B_Exportar"), "toolTip", {u8("Exportar"), u8("Exportar"), u8("Export")});
    for (const Texts& x : kTexts)
        t.addProperty(u8(x.name), x.property, {u8(x.pt), u8(x.es), u8(x.en)});
    for (const Texts& x : kFilterSetButtons)
        t.addProperty(u8(x.name), x.property, {u8(x.pt), u8(x.es), u8(x.en)});
    // Unlike the rows above, these go in as constants, with the key in c[0] and the three
    // languages after it.
    for (const auto& c : kFilterSetConstants)
        t.addConstant(u8(c[0]), {u8(c[1]), u8(c[2]), u8(c[3])});
    for (const char* b : kLookupButtons)
        t.addProperty(u8(b), "toolTip", {u8("Pesquisar (F3)"), u8("Buscar (F3)"), u8("Search (F3)")});
    // DateField names its button after itself plus "_calendario", so "DT_Inicial" gives
    // "DT_Inicial_calendario". The suffix must stay the same in both places or the tool tip is not
    // translated.
    for (const char* d : kDateFields)
        t.addProperty(u8(d) + QStringLiteral("_calendario"), "toolTip",
                      {u8("Calendário (Alt+Seta para baixo)"), u8("Calendario (Alt+Flecha abajo)"),
                       u8("Calendar (Alt+Down)")});
}

QStringList breakCaptions(int language)
{
    // Languages count from 1 and columns from 0: language 3 reads column 2, English. A number such
    // as 0 or 7 reads column 0, Portuguese, instead of running past the row.
    const int column = (language >= 1 && language <= 3) ? language - 1 : 0;
    QStringList out;
    for (const auto& row : kBreaks)
        out << u8(row[column]);
    return out;
}

// The default branch serves language 1 and unknown numbers alike, so calendars and captions fall
// back to the same language.
QLocale languageLocale(int language)
{
    switch (language) {
    case 2: return QLocale(QLocale::Spanish);
    case 3: return QLocale(QLocale::English);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

// Changes the items' text in place, so the current index, which the window compares with a break's
// position, is not disturbed. The list must be filled beforehand, since no items are added; if the
// lengths differ, the surplus items or captions are left alone.
void translateBreakList(QComboBox& list, int language)
{
    const QStringList captions = breakCaptions(language);
    for (int i = 0; i < list.count() && i < captions.size(); ++i)
        list.setItemText(i, captions[i]);
}

// Compares the whole text with the Portuguese column: "<Todas>" in language 3 gives "<All>", while
// a name from the database comes back unchanged. The input must be the printed form; "<All>" is
// not in that column and would stay English in every language.
QString descriptionIn(const QString& printed, int language)
{
    const int column = (language >= 1 && language <= 3) ? language - 1 : 0;
    for (const auto& mark : kDescriptionMarks)
        if (printed == u8(mark[0]))
            return u8(mark[column]);
    return printed;
}

void showDescription(QLabel& label, const QString& printed, int language)
{
    // The printed form is stored because the shown text cannot be turned back: in English both
    // marks read "<All>".
    label.setProperty(kPrintedProperty, printed);
    label.setText(descriptionIn(printed, language));
}

QString printedDescription(const QLabel& label)
{
    // The text shown is the mark last shown, in whatever language: "<All>"
    // reads back as the "<Todas>" or "<Todos>" of its own field.
    const QString printed = label.property(kPrintedProperty).toString();
    // The label does not record its language, so each is tried; this also holds between a language
    // change and the label's update.
    for (int language = 1; language <= 3; ++language)
        if (descriptionIn(printed, language) == label.text())
            return printed;
    return label.text();
}

} // namespace stock
