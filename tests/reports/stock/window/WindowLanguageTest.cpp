// The panel follows the host's language with the tool bar: in Spanish and
// English no caption, option, group, tool tip, break or mark of a code's
// description ("<Todas>") stays Portuguese, while the filters the report
// prints keep the designed Portuguese; back in Portuguese every text is the
// designed one again.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "module/Lifecycle.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// Every text a user reads in the window, by where it is shown.
QMap<QString, QString> visibleTexts(TF_REstoqueGeral& w)
{
    // Descriptions show what the database holds, not texts of the window,
    // except the marks for every code or none.
    const QSet<QWidget*> descriptions{w.Label4, w.lbl_AlmoxarifadoDescricao, w.lblLinha, w.lblCamara, w.lblContrato,
                                      w.txtConservacao, w.Label8, w.Lbl_Endereco, w.txtMixProduto};
    const auto isMark = [](QWidget* c) {
        auto* l = qobject_cast<QLabel*>(c);
        return l && l->text().trimmed().startsWith(u'<');
    };
    QMap<QString, QString> texts;
    texts.insert(QStringLiteral("window title"), w.windowTitle());
    int unnamed = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || (descriptions.contains(c) && !isMark(c)))
            continue;
        const QString where = c->objectName().isEmpty() ? QStringLiteral("#%1").arg(++unnamed) : c->objectName();
        if (auto* l = qobject_cast<QLabel*>(c))
            texts.insert(where, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            texts.insert(where, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            texts.insert(where + QStringLiteral(".title"), g->title());
        else if (auto* list = qobject_cast<QComboBox*>(c))
            for (int i = 0; i < list->count(); ++i)
                texts.insert(where + QStringLiteral("[%1]").arg(i), list->itemText(i));
        if (!c->toolTip().isEmpty())
            texts.insert(where + QStringLiteral(".toolTip"), c->toolTip());
    }
    return texts;
}

class WindowLanguageTest : public StockWindowTest {
protected:
    void setLanguage(int language)
    {
        module::dataModule().siLangDispatcher_Main.setActiveLanguage(language);
        settle();
    }
    void TearDown() override
    {
        if (window)
            setLanguage(1);
        StockWindowTest::TearDown();
    }
};

TEST_F(WindowLanguageTest, NoTextStaysPortugueseInSpanishOrEnglish)
{
    setLanguage(1); // the fixture's session is Spanish
    showWindow();
    window->cmbQuebra->setCurrentIndex(breakIndex(Break::CamaraEndereco));
    window->cmbQuebraChange();
    settle();
    const QMap<QString, QString> portuguese = visibleTexts(*window);
    for (QLabel* mark : {window->Label4, window->lblLinha, window->lblContrato, window->Label8, window->Lbl_Endereco})
        ASSERT_TRUE(portuguese.contains(mark->objectName())) << mark->objectName().toStdString();
    const StockFilters printed = window->filters();
    // Words that are the same in the other language, and marks of no language.
    const QSet<QString> same[] = {
        {},
        {QStringLiteral("Empresa"), QStringLiteral("Contrato"), QStringLiteral("a"), QStringLiteral("SIF"),
         QStringLiteral("por Contrato"), QStringLiteral("&Imprime"), QStringLiteral("E&xportar"),
         QStringLiteral("Exportar"), QStringLiteral("&Abrir filtro"), QStringLiteral("<Todas>"),
         QStringLiteral("<Todos>")},
        {QStringLiteral("SIF")},
    };
    for (int language : {2, 3}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        const QMap<QString, QString> now = visibleTexts(*window);
        QStringList untranslated;
        for (auto [where, text] : portuguese.asKeyValueRange())
            if (!text.isEmpty() && text != QStringLiteral("...") && now.value(where) == text
                && !same[language - 1].contains(text))
                untranslated << where + QStringLiteral(": ") + text;
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
        EXPECT_EQ(window->cmbQuebra->currentIndex(), breakIndex(Break::CamaraEndereco)) << "the choice stays";
        EXPECT_EQ(window->filters(), printed) << "the report prints the designed texts";
    }
    setLanguage(1);
    EXPECT_EQ(visibleTexts(*window), portuguese);
    EXPECT_EQ(window->filters().cmbQuebra, Break::CamaraEndereco);
}

} // namespace
