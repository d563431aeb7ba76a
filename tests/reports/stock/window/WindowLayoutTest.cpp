// The window's look: captions as designed, no two visible controls on top
// of each other and every caption fitting its control, at the default font
// and a larger one; the tab order of the filter panel.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "module/Lifecycle.h"
#include "module/data/QueryHelpers.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// Climbs from w's parent towards window and tells whether a combo box, scroll area or spin box
// lies on the way. The line edit inside an editable combo box, for example, covers its owner by
// construction and must not be judged as a control of its own. w itself is not tested, so a combo
// box standing directly on the panel gives false.
bool insideCompound(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return true;
    return false;
}

// Collects what layoutProblems compares. Group boxes and plain panels are left out, because they
// are meant to have other controls on top of them.
std::vector<QWidget*> visibleControls(QWidget* window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
                             || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // isVisibleTo asks whether w would show once window does, so a control on a hidden panel
        // drops out and may share its place with a visible one.
        if (control && w->isVisibleTo(window) && !insideCompound(w, window))
            controls.push_back(w);
    }
    return controls;
}

QString nameOf(QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto* l = qobject_cast<QLabel*>(w))
        return QStringLiteral("label \"%1\"").arg(l->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// The problems of the window's layout, one line each.
QStringList layoutProblems(QWidget* window)
{
    QStringList problems;
    const std::vector<QWidget*> controls = visibleControls(window);
    std::vector<QRect> rects;
    // Positions are mapped to the window, because a widget's own geometry is relative to its
    // parent and controls of different panels could not be compared.
    for (QWidget* w : controls)
        rects.emplace_back(w->mapTo(window, QPoint(0, 0)), w->size());
    // Starting j after i tests each pair once. Touching edges are no overlap: a control 100 wide
    // at x 0 covers 0 to 99, so a neighbour at 100 passes and one at 99, on the same row, is
    // reported.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (rects[i].intersects(rects[j]) && !controls[i]->isAncestorOf(controls[j])
                && !controls[j]->isAncestorOf(controls[i]))
                problems << nameOf(controls[i]) + QStringLiteral(" overlaps ") + nameOf(controls[j]);
    for (QWidget* w : controls) {
        if (!window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())))
            problems << nameOf(w) + QStringLiteral(" sticks out of the window");
        // The text is measured as one line in the label's own font against the room left inside
        // frame and margins; an exact fit passes.
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                problems << nameOf(w) + QStringLiteral(" clips its text");
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            // The size hint counts the style's frame and indicator or arrow besides the text, so
            // comparing text widths alone would miss clipped captions here.
            if (w->sizeHint().width() > w->width() || w->sizeHint().height() > w->height())
                problems << nameOf(w) + QStringLiteral(" is smaller than its caption");
        } else if (w->minimumSizeHint().height() > w->height()) {
            // Only line edits and multi-line edits get here. Their text can scroll sideways, so
            // just the height is judged.
            problems << nameOf(w) + QStringLiteral(" is lower than its text");
        }
    }
    // Group boxes are not among the controls above, so their titles need this pass of their own.
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isVisibleTo(window) && g->fontMetrics().horizontalAdvance(g->title()) > g->width())
            problems << nameOf(g) + QStringLiteral(" clips its title");
    return problems;
}

void fillLongTexts(TF_REstoqueGeral& w)
{
    // The longest descriptions of the fixture, and the address break.
    w.Label4->setText(QString::fromUtf8("Frigorífico Modelo Ltda."));
    w.lblContrato->setText(QString::fromUtf8("Contrato Exportação União Europeia - Cliente Alfa Supermercados"));
    w.cmbQuebra->setCurrentIndex(breakIndex(Break::DataEmbalagem));
}

class WindowLayoutTest : public StockWindowTest {
protected:
    // Checks the shown window in the break panel's three shapes: no address,
    // an address code, a structured address. tag names its screenshots.
    void expectNoLayoutProblems(const QString& tag)
    {
        fillLongTexts(*window);
        for (const char* shape : {"plain", "address", "structure"}) {
            SCOPED_TRACE(shape);
            const bool addressBreak = qstrcmp(shape, "plain") != 0;
            // "plain" gives chamber 0 with the first break, "address" chamber 0 with the address
            // break, and "structure" chamber 101 with that same break. Only the last must open the
            // structure panel.
            window->edCamara->setText(qstrcmp(shape, "structure") == 0 ? QStringLiteral("101") : QStringLiteral("0"));
            window->cmbQuebra->setCurrentIndex(addressBreak ? breakIndex(Break::CamaraEndereco) : 0);
            // From "address" to "structure" the index stays the same and the combo box signals no
            // change, so the handler is called here, after both inputs are set.
            window->cmbQuebraChange();
            settle();
            // A failed ASSERT leaves only this helper: the remaining shapes are skipped, but the
            // calling test goes on and can still restore the font or language.
            ASSERT_EQ(window->Pnl_EstruturaEndereco->isVisible(), qstrcmp(shape, "structure") == 0);
            const QStringList problems = layoutProblems(window.get());
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            // Pictures are written only when the variable names a folder; tag "0" and the first
            // shape give est03-0-plain.png.
            if (const QByteArray dir = qgetenv("EST03_SCREENSHOT_DIR"); !dir.isEmpty())
                window->grab().save(QStringLiteral("%1/est03-%2-%3.png")
                                        .arg(QString::fromLocal8Bit(dir), tag, QLatin1String(shape)));
        }
    }
};

TEST_F(WindowLayoutTest, CaptionsAndDefaultsAreThoseOfTheDesign)
{
    // The design's texts are the Portuguese ones; the fixture's session is Spanish.
    module::dataModule().siLangDispatcher_Main.setActiveLanguage(1);
    showWindow();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado"));
    EXPECT_EQ(window->cmbQuebra->count(), kBreakCount);
    EXPECT_EQ(window->cmbQuebra->itemText(14), QString::fromUtf8("por Camara e Endereço"));
    // No break is chosen at start; -1 is the combo box's index for no selection.
    EXPECT_EQ(window->cmbQuebra->currentIndex(), -1);
    EXPECT_EQ(window->ckbMixProduto->text(), QStringLiteral("Mix de Produto"));
    EXPECT_EQ(window->chkListarSomenteCaixasDisponivel->text(),
              QString::fromUtf8("Listar Somente Caixas em Câmaras Disponíveis para Venda"));
    EXPECT_EQ(window->grpbxProducaoBloqueada->item(2)->text(), QStringLiteral("Lista somente bloqueadas"));
    EXPECT_EQ(window->rgTipoRelatorio->itemIndex(), Sintetico);
    EXPECT_FALSE(window->chkAgruparEnderecadas->isEnabled());
    EXPECT_EQ(window->EdtDiasEstoqueFim->text(), QStringLiteral("9999"));
    EXPECT_TRUE(window->chkTendal->isChecked() && window->chkSubProduto->isChecked());

    // At start the current company's default warehouse is filled in and described.
    EXPECT_EQ(window->Edt_Almoxarifado->text(), QStringLiteral("10"));
    EXPECT_EQ(window->lbl_AlmoxarifadoDescricao->text(), QStringLiteral("Central"));
    EXPECT_TRUE(window->pnlLote->isVisible()) << "company 1 prints the slaughter lot";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowLayoutTest, OpeningEst03FromTheHostShowsThisWindowPrepared)
{
    module::Factories f;
    f.reportWindow = [] { return new TF_REstoqueGeral; };
    // The module is taken down first so that startUp begins anew with these factories, and the
    // host's entry point then builds the real window.
    module::LibExit();
    module::unload();
    module::startUp(f, hostDir.path());
    module::DBSync(database.handle());
    module::setLocalClock([] { return module::DataServidor(); });
    QString warehouse;
    // The hook runs while the window is open, so the description is copied out there and compared
    // after the call has returned. The cast to a reference throws if another kind of window is
    // opened.
    prompts.onModal = [&](QWidget& w) {
        w.show();
        warehouse = dynamic_cast<TF_REstoqueGeral&>(w).lbl_AlmoxarifadoDescricao->text();
    };
    module::Ex_F_REstoqueGeral(true);
    module::setLocalClock(nullptr);
    EXPECT_EQ(prompts.modalWindows, std::vector<QString>{QStringLiteral("F_REstoqueGeral")});
    EXPECT_EQ(warehouse, QStringLiteral("Central")) << "shown with the current company's default warehouse";
}

TEST_F(WindowLayoutTest, NothingOverlapsOrClipsAtTwoFontSizes)
{
    const QFont original = QApplication::font();
    // 0 stands for the default font and the window the fixture already has; the second round adds
    // 5 points, for example 9 to 14.
    for (int pointSize : {0, original.pointSize() + 5}) {
        SCOPED_TRACE(pointSize);
        if (pointSize) {
            QFont larger = original;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
            // The window is built again after the font is set, so that its whole construction runs
            // with the larger font.
            window = std::make_unique<TF_REstoqueGeral>();
        }
        showWindow();
        expectNoLayoutProblems(QString::number(pointSize));
    }
    // The font belongs to the whole application and would otherwise carry over into later tests.
    QApplication::setFont(original);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowLayoutTest, NothingOverlapsOrClipsInEachLanguage)
{
    // One window stays open through all the languages, so this also covers texts that change in
    // place, after the layout was first made.
    showWindow();
    for (int language = 1; language <= ui::LanguageDispatcher::kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        module::dataModule().siLangDispatcher_Main.setActiveLanguage(language);
        settle();
        expectNoLayoutProblems(QStringLiteral("language%1").arg(language));
    }
    module::dataModule().siLangDispatcher_Main.setActiveLanguage(1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowLayoutTest, TabFollowsTheDesignedOrder)
{
    showWindow();
    TF_REstoqueGeral& w = *window;
    const std::vector<QWidget*> expected{
        w.edt_empresa, w.Edt_Almoxarifado, w.edLinha, w.edCamara, w.edContrato, w.edtConservacao, w.EdtProduto,
        w.ckbMixProduto, w.edtMixProduto, w.MemoSIF, w.chkTendal, w.chkDesossa, w.chkMiudos, w.chkSubProduto,
        w.ckbDataBase, w.Chk_Periodo, w.EdtDiasEstoqueIni, w.EdtDiasEstoqueFim, w.edtEspecieMovimento,
        w.chk_dataEmbalagem, w.memoLoteAbate, w.chkListarSomenteCaixasDisponivel};
    // The date edits are disabled at start, so Tab passes them by.
    std::vector<QWidget*> reached;
    w.edt_empresa->setFocus();
    settle();
    // The focus is noted before each Tab, so the first entry is edt_empresa itself and where the
    // last Tab leads is not checked.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        reached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    // Names are compared instead of pointers so that a failure prints a readable order.
    std::vector<QString> names, expectedNames;
    for (QWidget* r : reached)
        names.push_back(nameOf(r));
    for (QWidget* e : expected)
        expectedNames.push_back(nameOf(e));
    EXPECT_EQ(names, expectedNames);
}

} // namespace
