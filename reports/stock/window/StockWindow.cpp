// The EST03 window: construction, the panel's options and rules, the keys.
// Exit rules, lookups and the report run live in their own files.
#include "reports/stock/window/StockWindow.h"

#include "module/Lifecycle.h"
#include "module/data/QueryHelpers.h"
#include "platform/mail/Settings.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/TranslationTable.h"
#include "platform/ui/WindowPlaces.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/window/FilterBindings.h"
#include "reports/stock/window/PanelTexts.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>

namespace stock {

TF_REstoqueGeral::TF_REstoqueGeral(QWidget* parent) : forms::TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setWindowTitle(QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado"));
    buildStockPanel(*this, clientArea());
    addFilterSetButtons();
    // The panel's texts follow the host's language with the tool bar's.
    addPanelTexts(*siLang_F_Print_Form5);
    siLang_F_Print_Form5->apply(siLang_F_Print_Form5->language());
    translateBreakList(*cmbQuebra, siLang_F_Print_Form5->language());
    translateDescriptions(*this, siLang_F_Print_Form5->language());
    localiseCalendars(siLang_F_Print_Form5->language());
    if (module::objects().DataModule_Library)
        connect(&module::dataModule().siLangDispatcher_Main, &ui::LanguageDispatcher::languageChanged, this,
                [this](int language) {
                    translateBreakList(*cmbQuebra, language);
                    translateDescriptions(*this, language);
                    localiseCalendars(language);
                    fitToolStrip(); // the tool bar's captions changed with the table
                });
    // Progress of a report being printed, at the right end of the tool bar.
    progress_ = new QLabel(ToolBar1);
    progress_->setObjectName(QStringLiteral("lblProgresso"));
    progress_->setVisible(false);
    if (QLayout* row = ToolBar1->layout())
        row->addWidget(progress_);
    fitToolStrip();
    // The window takes the size its panels ask for, and follows them when the
    // lot or address panel comes and goes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    EventoVisualizaFilho = [this](QObject*) { Imprime_Visualiza(forms::OutputKind::Preview); };
    EventoImprimeFilho = [this](QObject*) { Imprime_Visualiza(forms::OutputKind::Print); };
    EventoExportarFilho = [this](QObject*) { Imprime_Visualiza(forms::OutputKind::Export); };
    // The export runs the report like the preview does, then writes a sheet.
    B_Exportar->setVisible(true);
    // Mail goes through the user's own server: without one there is no button.
    B_Envia->setVisible(mail::isConfigured());
    ui::onEvent(B_Envia, &QToolButton::clicked, this, [this] { enviaEmail(); });
    connectHandlers();
}

TF_REstoqueGeral::~TF_REstoqueGeral() = default;

void TF_REstoqueGeral::localiseCalendars(int language)
{
    // A date field's calendar takes the field's locale.
    for (DateField* field : {edtDataBase, DT_Inicial, DT_Final, DT_EmbalagemInicio, DT_EmbalagemFim})
        field->setLocale(languageLocale(language));
}

CodeResolver TF_REstoqueGeral::resolver() const { return CodeResolver(module::dataModule().Database1); }

void TF_REstoqueGeral::fitToolStrip()
{
    // The strip's buttons are sized for the design's font; with a larger one
    // they grow to their captions, and the strip with them.
    int grow = 0;
    for (QToolButton* b : Panel_ToolBar->findChildren<QToolButton*>()) {
        const QSize hint = b->sizeHint();
        const QSize size = b->size().expandedTo(b->minimumSize());
        b->setFixedSize(std::max(size.width(), hint.width()), std::max(size.height(), hint.height()));
        grow = std::max(grow, b->height() - size.height());
    }
    if (grow > 0) {
        ToolBar1->setFixedHeight(ToolBar1->height() + grow);
        Panel_ToolBar->setFixedHeight(Panel_ToolBar->height() + grow);
    }
}

void TF_REstoqueGeral::connectHandlers()
{
    auto exit = [this](QWidget* field, void (TF_REstoqueGeral::*rule)()) {
        exitRules().bind(field, [this, rule] { (this->*rule)(); });
    };
    exit(edt_empresa, &TF_REstoqueGeral::edt_empresaExit);
    exit(Edt_Almoxarifado, &TF_REstoqueGeral::Edt_AlmoxarifadoExit);
    exit(edLinha, &TF_REstoqueGeral::edLinhaExit);
    exit(edCamara, &TF_REstoqueGeral::edCamaraExit);
    exit(edContrato, &TF_REstoqueGeral::edContratoExit);
    exit(edtConservacao, &TF_REstoqueGeral::edtConservacaoExit);
    exit(EdtProduto, &TF_REstoqueGeral::EdtProdutoExit);
    exit(edtMixProduto, &TF_REstoqueGeral::edtMixProdutoExit);
    exit(EdtDiasEstoqueIni, &TF_REstoqueGeral::EdtDiasEstoqueIniExit);
    exit(EdtDiasEstoqueFim, &TF_REstoqueGeral::EdtDiasEstoqueFimExit);
    exit(Edt_Endereco, &TF_REstoqueGeral::Edt_EnderecoExit);

    auto click = [this](QToolButton* button, void (TF_REstoqueGeral::*handler)()) {
        ui::onEvent(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(btn_empresa, &TF_REstoqueGeral::btn_empresaClick);
    click(b_almoxarifado, &TF_REstoqueGeral::b_almoxarifadoClick);
    click(b_Linha, &TF_REstoqueGeral::b_LinhaClick);
    click(b_Camara, &TF_REstoqueGeral::b_CamaraClick);
    click(b_Contrato, &TF_REstoqueGeral::b_ContratoClick);
    click(btnConservacao, &TF_REstoqueGeral::btnConservacaoClick);
    click(SpeedButton1, &TF_REstoqueGeral::SpeedButton1Click);
    click(btnMixProduto, &TF_REstoqueGeral::btnMixProdutoClick);
    click(SpB_Endereco, &TF_REstoqueGeral::SpB_EnderecoClick);
    click(btnLoteAbate, &TF_REstoqueGeral::btnLoteAbateClick);
    click(btnEspecieMovimento, &TF_REstoqueGeral::btnEspecieMovimentoClick);

    auto checkClick = [this](QCheckBox* box, void (TF_REstoqueGeral::*handler)()) {
        ui::onEvent(box, &QCheckBox::clicked, this, [this, handler] { (this->*handler)(); });
    };
    checkClick(ckbMixProduto, &TF_REstoqueGeral::ckbMixProdutoClick);
    checkClick(chkTendal, &TF_REstoqueGeral::chkTendalClick);
    checkClick(chkDesossa, &TF_REstoqueGeral::chkDesossaClick);
    checkClick(chkMiudos, &TF_REstoqueGeral::chkMiudosClick);
    checkClick(chkSubProduto, &TF_REstoqueGeral::chkSubProdutoClick);
    checkClick(ckbDataBase, &TF_REstoqueGeral::ckbDataBaseClick);
    checkClick(Chk_Periodo, &TF_REstoqueGeral::Chk_PeriodoClick);
    checkClick(chk_dataEmbalagem, &TF_REstoqueGeral::chk_dataEmbalagemClick);

    ui::onEvent(cmbQuebra, &QComboBox::activated, this, [this] { cmbQuebraChange(); });
    ui::onEvent(rgTipoRelatorio, &RadioGroup::clicked, this, [this] { rgTipoRelatorioClick(); });
    ui::onEvent(grpbxProducaoBloqueada, &RadioGroup::clicked, this, [this] { rgTipoRelatorioClick(); });

    for (const LookupKey& key : lookupKeys(*this))
        key.field->installEventFilter(this);
}

bool TF_REstoqueGeral::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F3 acts as the button's click also while the button is disabled (the
        // mix field with its option off); the chosen code is then ignored.
        for (const LookupKey& key : lookupKeys(*this)) {
            if (key.field != watched)
                continue;
            QToolButton* button = key.button;
            ui::Application::instance().dispatch([this, button] {
                if (button == btnMixProduto)
                    btnMixProdutoClick();
                else if (button->isEnabled())
                    button->click();
            });
            return true;
        }
    }
    return forms::TF_Print_Form5::eventFilter(watched, event);
}

void TF_REstoqueGeral::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && generating_) {
        cancelRequested_ = true;
        event->accept();
        return;
    }
    forms::TF_Print_Form5::keyPressEvent(event);
}

namespace {

// The places are kept per user of the database; the system's user name
// stands in when the database does not answer.
QString placeUser()
{
    try {
        const QString user = module::UsuarioBanco();
        if (!user.isEmpty())
            return user;
    } catch (const std::exception&) {
    }
    return qEnvironmentVariable("USER");
}

} // namespace

void TF_REstoqueGeral::showEvent(QShowEvent* event)
{
    forms::TF_Print_Form5::showEvent(event);
    if (!event->spontaneous() && !placeUser_ && isWindow()) {
        placeUser_ = placeUser();
        ui::WindowPlaces().restore(*this, *placeUser_);
    }
    if (!event->spontaneous()) {
        ui::Application::instance().dispatch([this] { FormShow(); });
        ui::Application::instance().dispatch([this] { openLastRun(); });
    }
}

void TF_REstoqueGeral::hideEvent(QHideEvent* event)
{
    forms::TF_Print_Form5::hideEvent(event);
    // A spontaneous hide is the window being minimised: it has not gone.
    if (!event->spontaneous() && placeUser_ && isWindow())
        ui::WindowPlaces().remember(*this, *placeUser_);
}

void TF_REstoqueGeral::FormShow()
{
    ConfiguraPainelEndereco(cmbQuebra->currentIndex() == breakIndex(Break::CamaraEndereco));
    // The print-form base does nothing on show.
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
    rgTipoRelatorioClick();
    ConfiguraPainelLote(module::EmpresaAtual());
}

void TF_REstoqueGeral::applyPanelState()
{
    const PanelState s = panelState(filters(), facts_);
    pnlLote->setVisible(s.pnlLoteVisible);
    Pnl_CamaraEndereco->setVisible(s.Pnl_CamaraEnderecoVisible);
    Pnl_EstruturaEndereco->setVisible(s.Pnl_EstruturaEnderecoVisible);
    Pnl_Endereco->setVisible(s.Pnl_EnderecoVisible);
    edtMixProduto->setReadOnly(s.edtMixProdutoReadOnly);
    edtMixProduto->setBackgroundRole(s.edtMixProdutoReadOnly ? QPalette::Button : QPalette::Base);
    edtMixProduto->setAutoFillBackground(true);
    btnMixProduto->setEnabled(s.btnMixProdutoEnabled);
    txtMixProduto->setVisible(s.txtMixProdutoVisible);
    edtDataBase->setEnabled(s.edtDataBaseEnabled);
    DT_Inicial->setEnabled(s.periodoProducaoEnabled);
    DT_Final->setEnabled(s.periodoProducaoEnabled);
    DT_EmbalagemInicio->setEnabled(s.periodoEmbalagemEnabled);
    DT_EmbalagemFim->setEnabled(s.periodoEmbalagemEnabled);
    chkAgruparEnderecadas->setEnabled(s.chkAgruparEnderecadasEnabled);
}

void TF_REstoqueGeral::ckbMixProdutoClick()
{
    edtMixProduto->clear();
    txtMixProduto->clear();
    applyPanelState();
}

void TF_REstoqueGeral::classClick(ProductClass unchecked)
{
    StockFilters f = filters();
    keepOneClass(f, unchecked);
    chkTendal->setChecked(f.chkTendal);
    chkDesossa->setChecked(f.chkDesossa);
    chkMiudos->setChecked(f.chkMiudos);
    chkSubProduto->setChecked(f.chkSubProduto);
}

void TF_REstoqueGeral::ckbDataBaseClick()
{
    if (!ckbDataBase->isChecked())
        edtDataBase->setDate(std::nullopt);
    applyPanelState();
}

void TF_REstoqueGeral::Chk_PeriodoClick() { applyPanelState(); }
void TF_REstoqueGeral::chk_dataEmbalagemClick() { applyPanelState(); }

void TF_REstoqueGeral::cmbQuebraChange()
{
    ConfiguraPainelEndereco(cmbQuebra->currentIndex() == breakIndex(Break::CamaraEndereco));
}

void TF_REstoqueGeral::rgTipoRelatorioClick()
{
    // The check mark stays as it is: only the address panel's rule clears it.
    applyPanelState();
}

StockFilters TF_REstoqueGeral::filters() const
{
    StockFilters f;
    readPanel(*this, f);
    f.V_Id_EnderecoAlmoxarifado = V_Id_EnderecoAlmoxarifado;
    f.V_CodigoCamara = V_CodigoCamara;
    return f;
}

void TF_REstoqueGeral::setFilters(const StockFilters& f)
{
    writePanel(*this, f, siLang_F_Print_Form5->language());
    V_Id_EnderecoAlmoxarifado = f.V_Id_EnderecoAlmoxarifado.text();
    V_CodigoCamara = f.V_CodigoCamara;
    applyPanelState();
}

} // namespace stock
