// The guard of the preview and print buttons: one run at a time, the focused
// field's exit check first, the flag cleared after a failure; the preview
// shown through the prompt seam; Enter-as-Tab in a report window.
#include "tests/forms/print/PrintFormFixture.h"

#include "platform/ui/Application.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Clicks the preview and print buttons of a real form and records which handlers ran, in a window
// with two line edits that give focus somewhere to sit. A click first puts the focused field
// through its exit check, then calls the handler assigned by the test, with BotaoClicado as the
// flag that must be down again afterwards. Scripted prompts collect messages and modal windows, so
// nothing waits for a user. The last tests cover Enter, the closing keys and printer setup.
class GuardTest : public PrintFormTest {
protected:
    void SetUp() override
    {
        PrintFormTest::SetUp();
        auto* column = new QVBoxLayout(window->clientArea());
        code = new QLineEdit(window->clientArea());
        other = new QLineEdit(window->clientArea());
        column->addWidget(code);
        column->addWidget(other);
        showWindow();
    }
    QLineEdit* code;
    QLineEdit* other;
    // Holds the sender of each handler call, so a test can check both how often a handler ran and
    // for which button.
    QList<QObject*> runs;
};

TEST_F(GuardTest, ASecondClickWhileThePreviewIsOpenIsIgnored)
{
    exec("create table t (A INTEGER)");
    query.setText("select A from t");
    query.open();
    auto report = makeReport();
    window->EventoVisualizaFilho = [&](QObject* sender) {
        runs << sender;
        window->Preview(sender, report.get());
    };
    // Baseline for the count of owned windows: one more while the preview is open, and back to
    // this number once it has closed.
    const int owned = ui::Application::instance().ownedCount();
    int ownedDuringPreview = 0;
    // Runs while the preview is open, that is, inside the first click's handler. The click sent
    // here therefore meets a run in progress and must not add a second entry to runs.
    prompts.onModal = [&](QWidget&) {
        ownedDuringPreview = ui::Application::instance().ownedCount();
        QTest::mouseClick(window->B_Visualiza, Qt::LeftButton); // the double click's second press
    };
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);

    EXPECT_EQ(runs, QList<QObject*>{window->B_Visualiza});
    EXPECT_EQ(prompts.modalWindows, std::vector<QString>{"F_Preview"});
    EXPECT_TRUE(prompts.messages.empty()) << "the second click is ignored without a message";
    EXPECT_EQ(ownedDuringPreview, owned + 1);
    EXPECT_EQ(ui::Application::instance().ownedCount(), owned) << "the preview window is released";
    EXPECT_FALSE(window->BotaoClicado);
}

TEST_F(GuardTest, AFailingExitCheckStopsThePrint)
{
    window->EventoImprimeFilho = [&](QObject* sender) { runs << sender; };
    // The rule accepts just "1". Typing 9 makes it refuse, which keeps the focus in the field and
    // the print handler from running.
    window->exitRules().bind(code, [&] {
        if (code->text() != "1")
            ui::refuse(ui::MessageType::Warning, QString::fromUtf8("Linha não cadastrada!"), code);
    });
    code->setFocus();
    QTest::keyClicks(code, "9");
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8("Linha não cadastrada!"));
    EXPECT_TRUE(code->hasFocus());
    EXPECT_FALSE(window->BotaoClicado);

    // Focus is still in the field, so the second click runs the same rule again, now with a value
    // it accepts.
    code->setText("1");
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(runs, QList<QObject*>{window->B_Imprime}) << "both buttons tell the handler which was pressed";
    // After a run that went through, no field of the window holds the focus.
    EXPECT_EQ(window->focusWidget(), nullptr);
}

TEST_F(GuardTest, ARefusalFromASignalHandlerOfTheFieldStopsThePrintToo)
{
    window->EventoImprimeFilho = [&](QObject* sender) { runs << sender; };
    // Here the refusal comes from a signal handler instead of an exit rule. A single message shows
    // that the user is not told twice.
    ui::onEvent(code, &QLineEdit::editingFinished, window.get(), [&] {
        ui::refuse(ui::MessageType::Warning, QString::fromUtf8("Linha não cadastrada!"), code);
    });
    code->setFocus();
    QTest::keyClicks(code, "9");
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(code->hasFocus());
}

TEST_F(GuardTest, AFailedRunClearsTheGuard)
{
    window->EventoVisualizaFilho = [&](QObject* sender) {
        runs << sender;
        // The exception does not reach the test. A flag left up would swallow the second click,
        // and runs would stay at 1.
        throw std::runtime_error("report failed");
    };
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_FALSE(window->BotaoClicado);
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(runs.size(), 2);
}

TEST_F(GuardTest, EnterMovesToTheNextFieldAndRunsNoReport)
{
    window->EventoVisualizaFilho = [&](QObject* sender) { runs << sender; };
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(GuardTest, EscAndAltF4CloseTheWindowWithoutAWindowManager)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ALT, Qt::Key_F4)}) {
        // Shown again on every pass, because the previous key closed the window.
        showWindow();
        code->setFocus();
        QTest::keyClick(code, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(GuardTest, PrinterSetUpGoesThroughThePromptSeam)
{
    // Called directly rather than by a click; the scripted prompts count the dialog instead of
    // opening it.
    window->B_ConfiguraClick();
    EXPECT_EQ(prompts.printDialogs, 1);
}

} // namespace
