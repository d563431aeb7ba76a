// TNumEdit's keys, value conversion, display and range check.
#include "forms/preview/NumEdit.h"

#include "platform/db/FormatSettings.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Drives a real TNumEdit with simulated keys and focus changes, then compares its text, caret,
// beep count, converted value and signals. The fixture puts the edit and a plain line edit into
// one active window, so that focus can leave the edit and come back. Key handling is table driven:
// a KeyCase row sets text, caret and decimals through start(), its keys are typed, and the result
// is compared. The other tests cover selection, the clipboard, conversion, entry and the range
// check on leaving. Beeps are counted through the replaced beep hook.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this locale the comma is the decimal separator and the full stop groups thousands;
        // expected texts such as "12,5" and "1.234,50" depend on it.
        db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
        edit.beep = [this] { ++beeps; };
        other.setParent(&window);
        edit.setParent(&window);
        other.move(0, 40);
        window.show();
        window.activateWindow();
        // Focus events reach widgets in the active window, so the wait has to come before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit.setFocus();
        QApplication::processEvents();
    }
    // Puts text in the box with the caret at pos (-1: end), nothing selected.
    void start(const QString& text, int pos = -1, int decimals = 2)
    {
        // The caret is placed last because setText() moves it to the end.
        edit.setDecimals(decimals);
        edit.setText(text);
        edit.deselect();
        edit.setCursorPosition(pos < 0 ? int(text.size()) : pos);
    }
    void type(const QString& keys) { QTest::keyClicks(&edit, keys); }

    // Declared before its two children, so it is destroyed after them. They detach themselves
    // first, and the window does not try to delete members it did not allocate.
    QWidget window;
    TNumEdit edit;
    QLineEdit other; // somewhere for the focus to go
    int beeps = 0;
};

struct KeyCase {
    const char* name;
    const char* text;
    int caret;
    int decimals;
    const char* typed;
    const char* expected;
    // A negative value skips the caret check.
    int caretAfter;
    // Total over all the keys typed: "a+" gives 2.
    int beeps;
};

class NumEditKeys : public NumEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NumEditKeys, FollowTheKeyTable)
{
    const KeyCase& c = GetParam();
    start(QString::fromUtf8(c.text), c.caret, c.decimals);
    type(QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
    if (c.caretAfter >= 0) {
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
    EXPECT_EQ(beeps, c.beeps);
}

// Typing "," after the 1 of "12345" leaves "1,23": what follows becomes decimals and is cut to
// two. Typing 9 behind the comma of "1,23" gives "1,92", the 3 being pushed out; at the end there
// is nothing to push out, so the key beeps.
INSTANTIATE_TEST_SUITE_P(Table, NumEditKeys, ::testing::Values(
    KeyCase{"DigitsAreTyped", "", -1, 2, "12", "12", 2, 0},
    KeyCase{"LettersBeepAndAreDropped", "1", -1, 2, "a+", "1", 1, 2},
    KeyCase{"FullStopIsTheLocalesDecimalSeparator", "12", -1, 2, ".5", "12,5", 4, 0},
    KeyCase{"CommaToo", "12", -1, 2, ",5", "12,5", 4, 0},
    KeyCase{"NoSeparatorWithoutDecimals", "12", -1, 0, ",", "12", 2, 1},
    KeyCase{"ASecondSeparatorMovesTheCaretBehindTheFirst", "12,50", 1, 2, ",", "12,50", 3, 0},
    KeyCase{"ASeparatorInsideCutsTheDecimals", "12345", 1, 2, ",", "1,23", 2, 0},
    KeyCase{"MinusAddsTheSignKeepingTheDigit", "123", 1, 2, "-", "-123", 2, 0},
    KeyCase{"MinusRemovesTheSign", "-123", 2, 2, "-", "123", 1, 0},
    KeyCase{"NothingInFrontOfTheSign", "-12", 0, 2, "5", "-12", 0, 1},
    KeyCase{"FullDecimalsGiveWayInside", "1,23", 2, 2, "9", "1,92", 3, 0},
    KeyCase{"FullDecimalsAtTheEndBeep", "1,23", -1, 2, "9", "1,23", 4, 1},
    KeyCase{"IntegerDigitsStillGoInWithFullDecimals", "1,23", 1, 2, "4", "14,23", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumEditTest, MinusOverTheWholeSelectionReplacesIt)
{
    start("123");
    edit.selectAll();
    type("-");
    EXPECT_EQ(edit.text(), "-");
    type("4");
    EXPECT_EQ(edit.Value(), -4);
}

TEST_F(NumEditTest, BackspaceWorksWithFullDecimals)
{
    start("1,23");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1,2");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditTest, ClipboardKeysWork)
{
    start("42");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "42");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditTest, ValueKeepsDigitsAndTheFirstSeparator)
{
    edit.setDecimals(2);
    // The sign, the digits and the first comma count. The full stop, the second comma and the x
    // drop out, which leaves -1234,56.
    edit.setText("-1.234,5,6x");
    EXPECT_DOUBLE_EQ(edit.Value(), -1234.56);
    edit.setValue(1234.5);
    EXPECT_EQ(edit.text(), "1234,50");
    EXPECT_EQ(edit.formattedText(), "1.234,50");
    edit.setShowSeparator(false);
    EXPECT_EQ(edit.formattedText(), "1234,50");
}

TEST_F(NumEditTest, EntrySelectsTheWholeText)
{
    edit.setValue(7);
    // Focus is taken away before the signal is connected, so the entry made in SetUp() is not
    // counted.
    other.setFocus();
    QApplication::processEvents();
    int entered = 0;
    QObject::connect(&edit, &TNumEdit::entered, [&] { ++entered; });
    edit.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(edit.selectedText(), "7,00");
}

TEST_F(NumEditTest, LeavingWithAValueOutOfRangeIsRefused)
{
    edit.MinValue = 1;
    edit.MaxValue = 10;
    int outOfRange = 0;
    int exited = 0;
    edit.OnOutOfRange = [&](TNumEdit&) { ++outOfRange; };
    QObject::connect(&edit, &TNumEdit::exited, [&] { ++exited; });
    // One above MaxValue: the handler runs once, exited stays silent, and focus returns with the
    // text selected for retyping.
    edit.setValue(11);
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exited, 0);
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(edit.selectedText(), edit.text());

    edit.setValue(5);
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(edit.hasFocus());
}

} // namespace
