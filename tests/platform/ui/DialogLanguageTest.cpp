// Qt's own dialogs in the module's language: the real message box and file
// dialog, driven on the offscreen screen, show their buttons translated, and
// a box without a caption gets a title in that language through the seam.
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtPrompts.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens real Qt dialogs through QtPrompts and reads their buttons and title while they are up. The
// call that opens a dialog blocks in its own event loop, so a test first arms onNextDialog(),
// whose timer fires inside that loop, inspects the dialog and rejects it. DialogLanguage switches
// the language before each test and sets 1 again afterwards, because Qt's translators act on the
// whole application. The test of untitled messages uses ScriptedPrompts instead and reads the
// recorded captions.
QString u(const char* text) { return QString::fromUtf8(text); }

// Runs inspect on the next modal dialog once it is up, then closes it.
void onNextDialog(std::function<void(QDialog&)> inspect)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The callback is captured by value, since onNextDialog() returns before the timer first
    // fires. Locals that the callback itself holds by reference must live until the dialog call
    // returns.
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until a modal dialog is visible the timer keeps polling; buttonTexts() would find no
        // visible button before that.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before inspect runs keeps the callback to a single call. The timer has no
        // parent, and deleteLater() is needed because its own signal is still being delivered.
        timer->stop();
        timer->deleteLater();
        inspect(*dialog);
        // Ends the dialog's event loop; without it the test would hang in the call that opened the
        // dialog.
        dialog->reject();
    });
    timer->start();
}

QStringList buttonTexts(QWidget& dialog)
{
    QStringList texts;
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (b->isVisible())
                texts << b->text();
    // Qt orders buttons by platform style, so sorting makes the comparison independent of it. The
    // "&" of a shortcut stays in the text and sorts before letters: "&Yes" comes before "Cancel".
    texts.sort();
    return texts;
}

struct LanguageCase {
    const char* name;
    int language;
    QStringList messageButtons; // Yes, No, Cancel, sorted
    const char* warningTitle;
    const char* confirmationTitle;
    QStringList saveButtons; // sorted
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class DialogLanguage : public testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override { dispatcher.setActiveLanguage(GetParam().language); }
    void TearDown() override { dispatcher.setActiveLanguage(1); }
    ui::LanguageDispatcher dispatcher;
};

TEST_P(DialogLanguage, MessageBoxButtonsAndTitle)
{
    const LanguageCase& c = GetParam();
    QStringList shown;
    QString title;
    onNextDialog([&](QDialog& d) {
        shown = buttonTexts(d);
        title = d.windowTitle();
    });
    ui::MessageRequest r;
    r.type = ui::MessageType::Confirmation;
    r.text = QStringLiteral("?");
    r.buttons = ui::Yes | ui::No | ui::Cancel;
    // Returns once the timer has rejected the box, so shown and title are filled by the next line.
    ui::QtPrompts().message(r);
    EXPECT_EQ(shown, c.messageButtons);
    EXPECT_EQ(title, u(c.confirmationTitle)) << "a box without a caption is titled by its type";
}

TEST_P(DialogLanguage, SaveDialogButtons)
{
    QStringList shown;
    onNextDialog([&](QDialog& d) { shown = buttonTexts(d); });
    ui::FileRequest r;
    r.caption = QStringLiteral("Exportar");
    r.directory = QDir::tempPath();
    r.filter = QStringLiteral("Planilha (*.xlsx)");
    // The rejected dialog counts as cancelled, which gives an empty file name.
    EXPECT_TRUE(ui::QtPrompts().saveFileName(r).isEmpty());
    EXPECT_EQ(shown, GetParam().saveButtons);
}

TEST_P(DialogLanguage, UntitledMessagesReachTheSeamWithATitle)
{
    // Must exist before showMessage() is called, so that the messages are recorded here and no box
    // opens.
    ui::ScriptedPrompts prompts;
    ui::showMessage(ui::MessageType::Warning, QStringLiteral("x"));
    ui::showMessage(ui::MessageType::Warning, QStringLiteral("x"), QStringLiteral("Dono"));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].caption, u(GetParam().warningTitle));
    EXPECT_EQ(prompts.messages[1].caption, QStringLiteral("Dono")) << "a caller's caption stays";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DialogLanguage,
    testing::Values(LanguageCase{"Portuguese", 1, {"&Não", "&Sim", "Cancelar"}, "Aviso", "Confirmação", {"&Salvar", "Cancelar"}},
                    LanguageCase{"Spanish", 2, {"&No", "&Sí", "Cancelar"}, "Advertencia", "Confirmación", {"&Guardar", "Cancelar"}},
                    LanguageCase{"English", 3, {"&No", "&Yes", "Cancel"}, "Warning", "Confirm", {"&Save", "Cancel"}}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(QtTranslations, EveryLanguageHasItsCatalogue)
{
    for (int language : {1, 2, 3})
        EXPECT_TRUE(ui::installQtTranslations(language)) << "qt6-translations-l10n missing? language " << language;
    // Leaves language 1 installed for the tests that run after this one.
    ui::installQtTranslations(1);
}

} // namespace
