/*
 * Moves values between the panel's controls and StockFilters through one table of member-pointer
 * pairs. The get and put overloads are chosen by control type at compile time, and eachBinding
 * runs a function over the rows in table order. Reading converts a control's raw value to its
 * field's type, and writing goes the other way. Labels take a path of their own, because the text
 * they show depends on the language.
 */
#include "reports/stock/window/FilterBindings.h"

#include "reports/stock/window/PanelTexts.h"
#include "reports/stock/window/PanelWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <tuple>
#include <type_traits>

namespace stock {

namespace {

// How a value goes between a kind of control and the filters.
QString get(const QLineEdit* w) { return w->text(); }
void put(QLineEdit* w, const QString& v) { w->setText(v); }
// The parser is part of the field's type, so it is deduced along with T. Writing needs only the
// value's text.
template<class T, T (*parse)(const QString&)>
void put(QLineEdit* w, const FieldValue<T, parse>& v)
{
    w->setText(v.text());
}
// A label is a code's description: read as printed, shown in the language.
QString get(const QLabel* w) { return printedDescription(*w); }
bool get(const QCheckBox* w) { return w->isChecked(); }
void put(QCheckBox* w, bool v) { w->setChecked(v); }
QString get(const QPlainTextEdit* w) { return w->toPlainText(); }
void put(QPlainTextEdit* w, const QString& v) { w->setPlainText(v); }
std::optional<QDate> get(const DateField* w) { return w->date(); }
void put(DateField* w, const std::optional<QDate>& v) { w->setDate(v); }
int get(const RadioGroup* w) { return w->itemIndex(); }
void put(RadioGroup* w, int v) { w->setItemIndex(v); }
// The list position goes through breakAt and breakIndex instead of a cast. buildStockPanel fills
// the combo box with breakAt(i) at position i, and the two must stay in step.
Break get(const QComboBox* w) { return breakAt(w->currentIndex()); }
void put(QComboBox* w, Break v) { w->setCurrentIndex(breakIndex(v)); }

// Pointers to members name a field and a control without an object, so the one constant table
// serves whichever filters and panel are passed in.
template<class T, class W>
struct Binding {
    T StockFilters::*field;
    W* StockPanelControls::*control;
};

// Deduces both types, so a table row names only its two members. A pair whose types have no
// fitting get or put fails to compile when the table is walked.
template<class T, class W>
constexpr Binding<T, W> bind(T StockFilters::*field, W* StockPanelControls::*control)
{
    return {field, control};
}

using F = StockFilters;
using C = StockPanelControls;

// clang-format off
const auto kBindings = std::make_tuple(
    bind(&F::edt_empresa, &C::edt_empresa),
    bind(&F::Label4, &C::Label4),
    bind(&F::Edt_Almoxarifado, &C::Edt_Almoxarifado),
    bind(&F::lbl_AlmoxarifadoDescricao, &C::lbl_AlmoxarifadoDescricao),
    bind(&F::edLinha, &C::edLinha),
    bind(&F::lblLinha, &C::lblLinha),
    bind(&F::edCamara, &C::edCamara),
    bind(&F::lblCamara, &C::lblCamara),
    bind(&F::edContrato, &C::edContrato),
    bind(&F::lblContrato, &C::lblContrato),
    bind(&F::edtConservacao, &C::edtConservacao),
    bind(&F::txtConservacao, &C::txtConservacao),
    bind(&F::EdtProduto, &C::EdtProduto),
    bind(&F::Label8, &C::Label8),
    bind(&F::ckbMixProduto, &C::ckbMixProduto),
    bind(&F::edtMixProduto, &C::edtMixProduto),
    bind(&F::txtMixProduto, &C::txtMixProduto),
    bind(&F::MemoSIF, &C::MemoSIF),
    bind(&F::chkTendal, &C::chkTendal),
    bind(&F::chkDesossa, &C::chkDesossa),
    bind(&F::chkMiudos, &C::chkMiudos),
    bind(&F::chkSubProduto, &C::chkSubProduto),
    bind(&F::ckbDataBase, &C::ckbDataBase),
    bind(&F::edtDataBase, &C::edtDataBase),
    bind(&F::Chk_Periodo, &C::Chk_Periodo),
    bind(&F::DT_Inicial, &C::DT_Inicial),
    bind(&F::DT_Final, &C::DT_Final),
    bind(&F::chk_dataEmbalagem, &C::chk_dataEmbalagem),
    bind(&F::DT_EmbalagemInicio, &C::DT_EmbalagemInicio),
    bind(&F::DT_EmbalagemFim, &C::DT_EmbalagemFim),
    bind(&F::EdtDiasEstoqueIni, &C::EdtDiasEstoqueIni),
    bind(&F::EdtDiasEstoqueFim, &C::EdtDiasEstoqueFim),
    bind(&F::edtEspecieMovimento, &C::edtEspecieMovimento),
    bind(&F::memoLoteAbate, &C::memoLoteAbate),
    bind(&F::chkListarSomenteCaixasDisponivel, &C::chkListarSomenteCaixasDisponivel),
    bind(&F::grpbxProducaoBloqueada, &C::grpbxProducaoBloqueada),
    bind(&F::cmbQuebra, &C::cmbQuebra),
    bind(&F::Edt_Endereco, &C::Edt_Endereco),
    bind(&F::Lbl_Endereco, &C::Lbl_Endereco),
    bind(&F::Edt_CamaraRua, &C::Edt_CamaraRua),
    bind(&F::Edt_CamaraColuna, &C::Edt_CamaraColuna),
    bind(&F::Edt_CamaraNivel, &C::Edt_CamaraNivel),
    bind(&F::Edt_CamaraApto, &C::Edt_CamaraApto),
    bind(&F::rgTipoRelatorio, &C::rgTipoRelatorio),
    bind(&F::rgOrdenacao, &C::rgOrdenacao),
    bind(&F::chkAgruparEnderecadas, &C::chkAgruparEnderecadas));
// clang-format on

template<class Fn>
void eachBinding(Fn&& fn)
{
    // The fold over the comma operator runs left to right, so rows are handled in the order they
    // are written in the table.
    std::apply([&](const auto&... b) { (fn(b), ...); }, kBindings);
}

} // namespace

void readPanel(const StockPanelControls& controls, StockFilters& f)
{
    // Each control's value is read into its field's type here, once: codes
    // and numbers are parsed, radio indices become their enums.
    eachBinding([&](const auto& b) {
        using Field = std::remove_cvref_t<decltype(f.*(b.field))>;
        // The explicit conversion lets one line serve plain values, parsed fields and enums: an
        // int from a radio group can become an enum here, which an implicit conversion would
        // refuse.
        f.*(b.field) = Field(get(controls.*(b.control)));
    });
    // isHidden tells whether the row itself was hidden. isVisible would also be false while a
    // parent panel or the window is not showing.
    f.Pnl_EstruturaEnderecoVisible = !controls.Pnl_EstruturaEndereco->isHidden();
}

void writePanel(StockPanelControls& controls, const StockFilters& f, int language)
{
    eachBinding([&](const auto& b) {
        // No put takes a QLabel, so this test must be made at compile time: the branch not taken
        // is discarded for that row and never has to compile.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*(controls.*(b.control)))>, QLabel>)
            showDescription(*(controls.*(b.control)), f.*(b.field), language);
        else
            put(controls.*(b.control), f.*(b.field));
    });
}

void translateDescriptions(StockPanelControls& controls, int language)
{
    // Works from the labels alone, without any filters: get yields the printed description, which
    // is then shown in the new language. Rows for other controls do nothing.
    eachBinding([&](const auto& b) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*(controls.*(b.control)))>, QLabel>)
            showDescription(*(controls.*(b.control)), get(controls.*(b.control)), language);
    });
}

} // namespace stock
