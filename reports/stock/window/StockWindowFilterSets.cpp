// The window's saved filters: it opens with the filters of the user's last
// run, saves them when a run starts, and its tool bar saves the panel under
// a name, opens a saved set and puts the design's defaults back. An opened
// set fills the panel as if typed: the exit rules of its code fields run,
// with the warnings they give for a code that no longer exists.
#include "reports/stock/window/StockWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/ToolIcons.h"
#include "platform/ui/TranslationTable.h"
#include "reports/stock/core/FilterSets.h"
#include "reports/stock/window/FilterSetDialogs.h"

#include <QBoxLayout>
#include <QToolButton>

namespace stock {

namespace {

FilterSetDialogTexts dialogTexts(const ui::TranslationTable& t, const QString& dialog)
{
    return {t.constant(dialog + QStringLiteral("Titulo")), t.constant(dialog + QStringLiteral("Pergunta")),
            t.constant(QStringLiteral("OK")), t.constant(QStringLiteral("Cancel"))};
}

} // namespace

void TF_REstoqueGeral::addFilterSetButtons()
{
    auto* row = qobject_cast<QBoxLayout*>(ToolBar1->layout());
    const auto add = [&](const char* name, const char* glyph, QStyle::StandardPixmap fallback,
                         void (TF_REstoqueGeral::*handler)()) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        // Dressed as the strip's own buttons, before the close button.
        b->setAutoRaise(true);
        b->setIcon(ui::toolIcon(glyph, fallback));
        b->setIconSize(B_Visualiza->iconSize());
        b->setToolButtonStyle(B_Visualiza->toolButtonStyle());
        b->setFixedSize(B_Visualiza->minimumSize());
        b->setStyleSheet(B_Visualiza->styleSheet());
        b->setFocusPolicy(B_Visualiza->focusPolicy());
        if (row)
            row->insertWidget(row->indexOf(B_Sair), b);
        ui::onEvent(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    B_SalvarFiltro = add("B_SalvarFiltro", "document-save", QStyle::SP_DialogSaveButton,
                         &TF_REstoqueGeral::B_SalvarFiltroClick);
    B_AbrirFiltro = add("B_AbrirFiltro", "document-open", QStyle::SP_DialogOpenButton,
                        &TF_REstoqueGeral::B_AbrirFiltroClick);
    B_FiltroPadrao = add("B_FiltroPadrao", "edit-clear", QStyle::SP_DialogResetButton,
                         &TF_REstoqueGeral::B_FiltroPadraoClick);
}

void TF_REstoqueGeral::B_SalvarFiltroClick()
{
    const ui::TranslationTable& t = *siLang_F_Print_Form5;
    try {
        FilterSets sets;
        const QStringList names = sets.names();
        const std::optional<QString> typed =
            askFilterSetName(this, dialogTexts(t, QStringLiteral("SalvarFiltro")), names);
        if (!typed)
            return;
        const QString name = FilterSets::checkedName(*typed);
        if (names.contains(name)
            && mensagem(ui::MessageType::Confirmation, t.constant(QStringLiteral("FiltroSubstituir")).arg(name), {},
                        ui::Yes | ui::No)
                   != ui::Yes)
            return;
        sets.save(name, filters());
    } catch (const FilterSetError& e) {
        mensagem(ui::MessageType::Warning, e.text());
    }
}

void TF_REstoqueGeral::B_AbrirFiltroClick()
{
    const ui::TranslationTable& t = *siLang_F_Print_Form5;
    try {
        FilterSets sets;
        const QStringList names = sets.names();
        if (names.isEmpty()) {
            mensagem(ui::MessageType::Information, t.constant(QStringLiteral("FiltroNenhum")));
            return;
        }
        const std::optional<QString> chosen =
            chooseFilterSet(this, dialogTexts(t, QStringLiteral("AbrirFiltro")), names);
        if (chosen)
            openFilters(sets.open(*chosen));
    } catch (const FilterSetError& e) {
        mensagem(ui::MessageType::Warning, e.text());
    }
}

void TF_REstoqueGeral::openFilters(const StockFilters& f)
{
    setFilters(f);
    cmbQuebraChange();
    const auto exit = [this](void (TF_REstoqueGeral::*rule)()) {
        ui::Application::instance().dispatch([this, rule] { (this->*rule)(); });
    };
    exit(&TF_REstoqueGeral::edt_empresaExit);
    // The company's rule put its default warehouse: the set's comes back.
    Edt_Almoxarifado->setText(f.Edt_Almoxarifado.text());
    for (auto rule : {&TF_REstoqueGeral::Edt_AlmoxarifadoExit, &TF_REstoqueGeral::edLinhaExit,
                      &TF_REstoqueGeral::edCamaraExit, &TF_REstoqueGeral::edContratoExit,
                      &TF_REstoqueGeral::edtConservacaoExit, &TF_REstoqueGeral::EdtProdutoExit,
                      &TF_REstoqueGeral::edtMixProdutoExit, &TF_REstoqueGeral::EdtDiasEstoqueIniExit,
                      &TF_REstoqueGeral::EdtDiasEstoqueFimExit, &TF_REstoqueGeral::Edt_EnderecoExit})
        exit(rule);
    applyPanelState();
}

void TF_REstoqueGeral::openLastRun()
{
    if (lastRunOpened_)
        return;
    lastRunOpened_ = true;
    std::optional<StockFilters> last;
    try {
        last = FilterSets().last();
    } catch (const FilterSetError& e) {
        mensagem(ui::MessageType::Warning, e.text());
        return;
    }
    if (last)
        openFilters(*last);
}

void TF_REstoqueGeral::rememberRun(const StockFilters& f)
{
    try {
        FilterSets().saveLast(f);
    } catch (const FilterSetError&) {
        // The run goes on: a file that cannot be read was reported when the
        // window opened, and is left for the user to look at.
    }
}

void TF_REstoqueGeral::B_FiltroPadraoClick()
{
    // The panel as a new window shows it.
    setFilters(StockFilters{});
    FormShow();
}

} // namespace stock
