// The panel's enable, show and read-only rules as a table of filters and
// facts, and the product classes' cycle.
#include "reports/stock/core/PanelRules.h"

#include <gtest/gtest.h>

using namespace stock;

namespace {

struct RuleCase {
    const char* name;
    std::function<void(StockFilters&)> set;
    PanelFacts facts;
    std::function<bool(const PanelState&)> holds;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class PanelRulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PanelRulesTable, Holds)
{
    StockFilters f;
    if (GetParam().set)
        GetParam().set(f);
    EXPECT_TRUE(GetParam().holds(panelState(f, GetParam().facts)));
}

const auto analytic = [](StockFilters& f) { f.rgTipoRelatorio = Analitico; };

INSTANTIATE_TEST_SUITE_P(
    Rules, PanelRulesTable,
    ::testing::Values(
        RuleCase{"LotPanelShownForParameterOne", nullptr, {1, false}, [](auto& s) { return s.pnlLoteVisible; }},
        RuleCase{"LotPanelHiddenForParameterZero", nullptr, {0, false}, [](auto& s) { return !s.pnlLoteVisible; }},
        RuleCase{"LotPanelHiddenForParameterTwo", nullptr, {2, false}, [](auto& s) { return !s.pnlLoteVisible; }},
        RuleCase{"LotPanelHiddenWithoutParameterRow", nullptr, {std::nullopt, false},
                 [](auto& s) { return !s.pnlLoteVisible; }},
        RuleCase{"AddressPanelHiddenWithoutBreak", nullptr, {1, true},
                 [](auto& s) {
                     return !s.Pnl_CamaraEnderecoVisible && !s.Pnl_EnderecoVisible && !s.Pnl_EstruturaEnderecoVisible;
                 }},
        RuleCase{"AddressPanelHiddenForOtherBreak", [](StockFilters& f) { f.cmbQuebra = Break::Camara; }, {1, true},
                 [](auto& s) { return !s.Pnl_CamaraEnderecoVisible; }},
        RuleCase{"AddressBreakStructuredChamberOffersParts",
                 [](StockFilters& f) { f.cmbQuebra = Break::CamaraEndereco; }, {1, true},
                 [](auto& s) {
                     return s.Pnl_CamaraEnderecoVisible && s.Pnl_EstruturaEnderecoVisible && !s.Pnl_EnderecoVisible;
                 }},
        RuleCase{"AddressBreakPlainChamberOffersCode",
                 [](StockFilters& f) { f.cmbQuebra = Break::CamaraEndereco; }, {1, false},
                 [](auto& s) {
                     return s.Pnl_CamaraEnderecoVisible && !s.Pnl_EstruturaEnderecoVisible && s.Pnl_EnderecoVisible;
                 }},
        RuleCase{"GroupingOffWhenSynthetic", nullptr, {}, [](auto& s) { return !s.chkAgruparEnderecadasEnabled; }},
        RuleCase{"GroupingOnWhenAnalyticWithoutBreak", analytic, {},
                 [](auto& s) { return s.chkAgruparEnderecadasEnabled; }},
        RuleCase{"GroupingOnWhenAnalyticByProduct",
                 [](StockFilters& f) { f.rgTipoRelatorio = Analitico; f.cmbQuebra = Break::Produto; }, {},
                 [](auto& s) { return s.chkAgruparEnderecadasEnabled; }},
        RuleCase{"GroupingOffWhenAnalyticByAddress",
                 [](StockFilters& f) { f.rgTipoRelatorio = Analitico; f.cmbQuebra = Break::CamaraEndereco; }, {},
                 [](auto& s) { return !s.chkAgruparEnderecadasEnabled; }},
        RuleCase{"MixOffIsReadOnly", nullptr, {},
                 [](auto& s) { return s.edtMixProdutoReadOnly && !s.btnMixProdutoEnabled && !s.txtMixProdutoVisible; }},
        RuleCase{"MixOnIsEditable", [](StockFilters& f) { f.ckbMixProduto = true; }, {},
                 [](auto& s) { return !s.edtMixProdutoReadOnly && s.btnMixProdutoEnabled && s.txtMixProdutoVisible; }},
        RuleCase{"DatesFollowTheirBoxes",
                 [](StockFilters& f) { f.Chk_Periodo = true; f.ckbDataBase = true; }, {},
                 [](auto& s) { return s.periodoProducaoEnabled && s.edtDataBaseEnabled && !s.periodoEmbalagemEnabled; }},
        RuleCase{"PackingDatesFollowTheirBox", [](StockFilters& f) { f.chk_dataEmbalagem = true; }, {},
                 [](auto& s) { return s.periodoEmbalagemEnabled && !s.periodoProducaoEnabled && !s.edtDataBaseEnabled; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CycleCase {
    ProductClass unchecked;
    bool tendal, desossa, miudos, subProduto; // after the rule
};

TEST(ProductClassCycle, TheLastUncheckedBoxChecksTheNextOne)
{
    const CycleCase cases[] = {
        {ProductClass::Tendal, false, true, false, false},
        {ProductClass::Desossa, false, false, true, false},
        {ProductClass::Miudos, false, false, false, true},
        {ProductClass::SubProduto, true, false, false, false},
    };
    for (const CycleCase& c : cases) {
        StockFilters f;
        f.chkTendal = f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        keepOneClass(f, c.unchecked);
        EXPECT_EQ((std::array{f.chkTendal, f.chkDesossa, f.chkMiudos, f.chkSubProduto}),
                  (std::array{c.tendal, c.desossa, c.miudos, c.subProduto}))
            << int(c.unchecked);
    }
    StockFilters one;
    one.chkTendal = one.chkMiudos = one.chkSubProduto = false; // Desossa still on
    keepOneClass(one, ProductClass::Tendal);
    EXPECT_FALSE(one.chkTendal) << "a box stays off while another one is on";
    EXPECT_TRUE(one.chkDesossa);
}

} // namespace
