// Keys of the single window: Enter-as-Tab in an edit, a grid and a memo, Esc,
// and the exit rules that the find button runs before it acts.
#include "forms/base/C_Consult_Form5.h"
#include "platform/ui/ScriptedPrompts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Sends real key events to a shown TF_Consult_Form5 whose client area holds two edits, a grid and
// a memo, and then looks at focus, text and visibility. SetUp waits until the window is active,
// since no widget has the focus in an inactive window. Exit rules are bound inside the tests that
// need them, and the messages they raise are collected by the scripted prompts instead of opening
// a box.
class FormKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(window.clientArea());
        // Qt's default tab order follows the order in which the widgets are created, so these four
        // lines decide where Enter and Tab go next.
        first = new QLineEdit(window.clientArea());
        second = new QLineEdit(window.clientArea());
        grid = new QTableWidget(2, 3, window.clientArea());
        memo = new QPlainTextEdit(window.clientArea());
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(memo)})
            column->addWidget(w);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the window, so it is built first and still exists while the window is
    // destroyed.
    ui::ScriptedPrompts prompts;
    TF_Consult_Form5 window;
    QLineEdit* first;
    QLineEdit* second;
    QTableWidget* grid;
    QPlainTextEdit* memo;
};

TEST_F(FormKeysTest, EnterInAnEditMovesOnWithoutTypingIntoIt)
{
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(first->text().isEmpty());
    // Qt reports the keypad's key as Key_Enter, a different code from Key_Return.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(grid->hasFocus()) << "the keypad's Enter moves on too";
}

TEST_F(FormKeysTest, EnterInAGridMovesToTheNextColumnAndWraps)
{
    grid->setFocus();
    // From column 1 of 0 to 2, the first Enter reaches the last column and the second wraps to
    // column 0 of the same row.
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(FormKeysTest, EnterInAMemoMakesANewLine)
{
    memo->setFocus();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_TRUE(memo->hasFocus());
}

// Alt+F4 as well as Esc: without a window manager they are the only ways out.
TEST_F(FormKeysTest, EscAndAltF4CloseTheWindowFromAnyField)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ALT, Qt::Key_F4)}) {
        // The previous key closed the window, so each pass shows and activates it again.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        // A new spy for each key, so the count of 1 belongs to this close alone.
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(second, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(FormKeysTest, FindEndsTheEditingOfTheFocusedField)
{
    int checks = 0;
    window.exitRules().bind(first, [&] { ++checks; });
    first->setFocus();
    window.B_Localiza->click();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(window.focusWidget(), nullptr);
    // Gives a rule that was queued by the focus change the chance to run a second time before the
    // count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(checks, 1) << "the rule does not run again for the same leave";
}

TEST_F(FormKeysTest, AFieldLeftByTabRunsItsRuleAndARefusalKeepsTheFocus)
{
    // The refusal names the field itself as the place for the focus, which undoes the move that
    // Tab made.
    window.exitRules().bind(first, [&] { ui::refuse(ui::MessageType::Warning, "Valor inválido", first); });
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.lastText(), "Valor inválido");
    EXPECT_TRUE(first->hasFocus());
}

} // namespace
