// Saved filters in the window: it opens as the user last ran it and the
// tool bar puts the design's defaults back; "Salvar filtro" keeps the panel
// under a typed name (asking before replacing one), "Abrir filtro" fills the
// panel again, with the exit rules' warnings for codes that are gone; a
// damaged file is reported and left as it was.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "platform/ui/TranslationTable.h"
#include "reports/stock/core/FilterSets.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// Drives the saved filters from the window's buttons and follows a panel's values into the file
// and back. Values leave the panel through filters(), are stored by a run or under a name, and
// return when a window opens or a set is chosen; comparing two StockFilters then covers the panel
// in one step. Dialogs are answered by a handler that must be installed before the click which
// opens them. Where a test needs the stored state itself, it asks a new FilterSets object or reads
// the file, so that the window's own copy cannot hide a missing write.
class FilterSetWindowTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so the window can
        // still be null here.
        if (window)
            showWindow();
    }
    // A panel away from the design's: codes with descriptions, a list memo,
    // a break and the report type.
    void fillPanel()
    {
        // The codes go through enter() so that their exit rules fill the descriptions, which are
        // part of the compared StockFilters as well.
        enter(window->edContrato, QStringLiteral("501"));
        enter(window->edCamara, QStringLiteral("101"));
        enter(window->EdtDiasEstoqueIni, QStringLiteral("10"));
        window->MemoSIF->setPlainText(QStringLiteral("1234\n5678"));
        window->chkMiudos->setChecked(false);
        chooseBreak(Break::Contrato);
        window->rgTipoRelatorio->setItemIndex(Analitico);
    }
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment. What the new window shows can only come from what was stored.
    void reopenWindow()
    {
        window = std::make_unique<TF_REstoqueGeral>();
        showWindow();
    }
    // The next dialog of the saved filters gets steps, then OK.
    void answerDialog(std::function<void(QDialog&)> steps)
    {
        // The steps are captured by value because the handler runs later, after this function has
        // returned.
        prompts.onDialog = [steps](QDialog& d) {
            steps(d);
            return int(QDialog::Accepted);
        };
    }
    // The name is put into the dialog's field as given, untrimmed, so tests can pass blanks and
    // line breaks to the window's own checks.
    void saveAs(const QString& name)
    {
        answerDialog([name](QDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(name); });
        click(window->B_SalvarFiltro);
    }
    // Picks the set by its exact name after noting every name the dialog offers, so a test can
    // check the list as well as the result.
    void open(const QString& name)
    {
        answerDialog([this, name](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("lstFiltros"));
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            const auto found = list->findItems(name, Qt::MatchExactly);
            // A failed ASSERT leaves only this lambda; the dialog is still accepted, with whatever
            // row was current. It also needs a function returning void, which is why the steps
            // return nothing and the result code is added by answerDialog().
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.first());
        });
        click(window->B_AbrirFiltro);
    }
    QString setsFile() const { return hostDir.filePath(QStringLiteral("filter-sets.json")); }

    // Grows with each call of open() and is not cleared between calls.
    QStringList listed;
};

TEST_F(FilterSetWindowTest, TheWindowOpensAsTheUserLastRanItAndTheDefaultsComeBack)
{
    const StockFilters fresh = window->filters();
    fillPanel();
    const StockFilters ran = window->filters();
    // If the filled panel equalled the defaults, the comparisons below would pass without anything
    // being restored.
    ASSERT_NE(ran, fresh);
    // Running the report is what stores the panel here; nothing is saved under a name.
    click(window->B_Visualiza);
    EXPECT_EQ(prompts.modalWindows, std::vector<QString>{QStringLiteral("F_Preview")});

    reopenWindow();
    EXPECT_EQ(window->filters(), ran);
    EXPECT_EQ(window->lblContrato->text(), QStringLiteral("Contrato Filial"));
    // Equal filters alone would not show that dependent controls follow the restored values, so
    // one control's visibility is checked too.
    EXPECT_TRUE(window->rgOrdenacao->isVisible());

    click(window->B_FiltroPadrao);
    EXPECT_EQ(window->filters(), fresh);
    EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(FilterSetWindowTest, ASavedSetOpensByItsNameAsItWasSaved)
{
    fillPanel();
    const StockFilters saved = window->filters();
    // A slash, dots, quotes, a comma and an accent would break a name used as a file name or
    // written without escaping.
    const QString name = QString::fromUtf8("../Câmara 3/\"fria\", 10 dias");
    saveAs(name);
    EXPECT_EQ(prompts.dialogs, std::vector<QString>{QStringLiteral("F_SalvarFiltro")});
    // Moves the panel away from the saved values, so that only opening the set can bring them
    // back.
    click(window->B_FiltroPadrao);
    ASSERT_NE(window->filters(), saved);

    open(name);
    EXPECT_EQ(listed, QStringList{name});
    EXPECT_EQ(window->filters(), saved);
    EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(FilterSets().names(), QStringList{name}) << "the name is kept as typed, trimmed";
}

TEST_F(FilterSetWindowTest, AnExistingNameIsReplacedOnlyWhenTheUserSaysSo)
{
    fillPanel();
    saveAs(QStringLiteral("Tendal"));
    const StockFilters first = window->filters();
    // Makes the panel differ from the stored set; otherwise a refused and an accepted replacement
    // would look the same.
    enter(window->edContrato, QStringLiteral("-1"));

    prompts.messageAnswers = {ui::No};
    // The blanks are trimmed before the name is compared, so this meets the existing "Tendal" and
    // asks.
    saveAs(QStringLiteral(" Tendal "));
    // One message in total also proves that the first save, under a new name, asked nothing.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back().type, ui::MessageType::Confirmation);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("\"Tendal\""))) << prompts.lastText().toStdString();
    EXPECT_EQ(FilterSets().open(QStringLiteral("Tendal")), first);

    prompts.messageAnswers = {ui::Yes};
    saveAs(QStringLiteral("Tendal"));
    EXPECT_EQ(FilterSets().open(QStringLiteral("Tendal")).edContrato, QStringLiteral("-1"));
}

TEST_F(FilterSetWindowTest, CancelledOrRefusedNamesSaveNothing)
{
    // Of the three attempts, cancelling is silent, while the blank name and the two-line name are
    // each refused with a message: two messages and no file.
    prompts.onDialog = nullptr; // cancelled
    click(window->B_SalvarFiltro);
    saveAs(QStringLiteral("   "));
    saveAs(QStringLiteral("two\nlines"));
    EXPECT_FALSE(QFile::exists(setsFile()));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8("Informe um nome para o filtro."));

    prompts.messages.clear();
    // With no set stored, the button answers with a message taken from the window's translations.
    click(window->B_AbrirFiltro);
    EXPECT_EQ(prompts.lastText(), window->siLang_F_Print_Form5->constant(QStringLiteral("FiltroNenhum")));
}

TEST_F(FilterSetWindowTest, CodesThatAreGoneWarnAsTheyWouldWhenTyped)
{
    // Stored without going through the panel, because typing these codes would run the exit rules
    // and change them before they were saved.
    StockFilters gone;
    gone.Edt_Almoxarifado = "99";
    gone.EdtProduto = "9999";
    gone.edContrato = "7";
    gone.lblContrato = QStringLiteral("A contract since removed");
    FilterSets().save(QStringLiteral("old"), gone);

    open(QStringLiteral("old"));
    // The order is fixed: warehouse first, then product. Contract 7 is missing as well but adds no
    // message, since its exit rule only clears the description.
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("Almoxarifado não localizado!"),
                                       QString::fromUtf8("Produto não encontrado para esta linha ou não cadastrado no sistema!")}));
    EXPECT_EQ(window->EdtProduto->text(), QStringLiteral("0")) << "as the product's rule leaves a code it cannot find";
    EXPECT_EQ(window->lblContrato->text(), QString()) << "descriptions come from the database, not the file";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(FilterSetWindowTest, ADamagedFileIsReportedAndLeftAsItWas)
{
    // JSON cut off inside an object, so it cannot be parsed although it begins like a valid file.
    const QByteArray damaged = "{\"format\": \"est03-filter-sets\", \"version\": 1, \"last\": {";
    {
        // The block closes the file, which writes the buffered bytes before the window reads it.
        QFile f(setsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const StockFilters fresh = window->filters();
    reopenWindow();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.lastText().contains(setsFile())) << prompts.lastText().toStdString();
    EXPECT_EQ(window->filters(), fresh);

    // The opening gave one message; saving, opening and running together add two more. None of
    // them may replace the file, so the bytes are compared at the end.
    saveAs(QStringLiteral("x"));
    click(window->B_AbrirFiltro);
    click(window->B_Visualiza);
    EXPECT_EQ(prompts.messages.size(), 3u) << messages().join(u'\n').toStdString();
    QFile f(setsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

} // namespace
