// The print form in the three languages of the module's dispatcher: button
// captions and hints, the window's caption, and message box captions and
// buttons.
#include "tests/forms/print/PrintFormFixture.h"

#include <QFile>
#include <QToolButton>

namespace {

// Switches the module's language and compares the form's title, captions and hints with one row
// per language, then exports a report to bring up two message boxes and checks their captions and
// buttons. The window already exists when setLanguage() is called, so the texts have to change on
// a live form. A row holds the language number, a name for the test and the expected texts as
// UTF-8.
struct LanguageCase {
    int language;
    const char* name;
    const char* title;
    const char* visualiza;
    const char* imprime;
    const char* sair;
    const char* sairHint;
    const char* visualizaHint;
    const char* warning;
    const char* yes;
    const char* information;
};

class LanguageTest : public PrintFormTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, TextsFollowTheDispatcher)
{
    const LanguageCase& c = GetParam();
    setLanguage(c.language);
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    EXPECT_EQ(window->windowTitle(), u(c.title));
    EXPECT_EQ(window->B_Visualiza->text(), u(c.visualiza));
    EXPECT_EQ(window->B_Imprime->text(), u(c.imprime));
    EXPECT_EQ(window->B_Sair->text(), u(c.sair));
    EXPECT_EQ(window->B_Sair->toolTip(), u(c.sairHint));
    EXPECT_EQ(window->B_Visualiza->toolTip(), u(c.visualizaHint));

    {
        // An existing file is what brings up the overwrite question. The enclosing block closes it
        // before the export writes to the same path.
        QFile old(file("r.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    exec("create table t (A INTEGER)");
    query.setText("select A from t");
    query.open();
    auto report = makeReport();
    // Answers the overwrite question; with No there would be no second message to check.
    prompts.messageAnswers = {ui::Yes};
    window->exportar_pdf(*report, file("r.pdf"));
    // Fatal on purpose: both entries are indexed below.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].caption, u(c.warning));
    EXPECT_EQ(prompts.messages[0].buttonTexts.value(ui::Yes), u(c.yes));
    EXPECT_EQ(prompts.messages[0].buttonTexts.value(ui::No), "&No");
    EXPECT_EQ(prompts.messages[1].caption, u(c.information));
    EXPECT_EQ(prompts.messages[1].buttonTexts.value(ui::Ok), "OK");
}

// The Portuguese row expects Portuguese captions on the form but English ones in the message
// boxes. "&No" and "OK" are the same in the three languages and are therefore not part of the
// rows.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTest,
    ::testing::Values(LanguageCase{1, "Portuguese", "Relatorio", "&Visualiza", "&Imprime", "&Sair", "Fechar a janela",
                                   "Exibir o relatório em vídeo", "Warning", "&Yes", "Information"},
                      LanguageCase{2, "Spanish", "Reporte", "&Ver", "&Imprime", "&Salir", "Cierre la ventana",
                                   "Vea el informe en video", "Advertencia", "&Sí", "Información"},
                      LanguageCase{3, "English", "Report", "&View", "&Print", "E&xit", "Close the window",
                                   "View the report on video", "Warning", "&Yes", "Information"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
