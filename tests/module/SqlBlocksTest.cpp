// The optional-block switch on plain texts, and through a query.
#include "module/data/SqlBlocks.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

const QString kOn = "/*P_EMP(I)*/ AND A.CODIGO_EMPRESA = :P_EMP /*P_EMP(F)*/";
const QString kOff = "/*P_EMP(R) AND A.CODIGO_EMPRESA = ::P_EMP P_EMP(R)*/";

struct Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores only.
    const char* label;
    QString text;
    QStringList names;
    bool on;
    QString expected;
};

class SwitchBlocks : public ::testing::TestWithParam<Case> {};

TEST_P(SwitchBlocks, GivesTheExpectedText)
{
    const Case& c = GetParam();
    EXPECT_EQ(module::switchBlocks(c.text, c.names, c.on), c.expected);
}

// Switching on halves colons in pairs from the left, so ":::x" becomes "::x" and a lone colon
// stays. A block inside another listed block is doubled once for each, which turns :b into ::::b.
// When a name is nested in itself, the first end marker closes the block and the last one stays as
// it was. B must not match the tail of X_B, so markers are compared with the whole name.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchBlocks, ::testing::Values(
    Case{"offOneBlock", "WHERE 1=1 " + kOn, {"P_EMP"}, false, "WHERE 1=1 " + kOff},
    Case{"onOneBlock", "WHERE 1=1 " + kOff, {"P_EMP"}, true, "WHERE 1=1 " + kOn},
    Case{"unknownNameLeavesTextAlone", "WHERE 1=1 " + kOn, {"P_OTHER"}, false, "WHERE 1=1 " + kOn},
    Case{"alreadyOffStaysOff", kOff, {"P_EMP"}, false, kOff},
    Case{"threeBlocksOfOneName", "A " + kOn + " UNION B " + kOn + " UNION C " + kOn + " :X", {"P_EMP"}, false,
         "A " + kOff + " UNION B " + kOff + " UNION C " + kOff + " :X"},
    Case{"blockWithoutColonOnlyMarkers", "/*SEM(I)*/ AND X IS NULL /*SEM(F)*/", {"SEM"}, false,
         "/*SEM(R) AND X IS NULL SEM(R)*/"},
    Case{"blockSpanningLines", "/*B(I)*/\r\nAND X = :B\r\nAND Y = 2\r\n/*B(F)*/", {"B"}, false,
         "/*B(R)\r\nAND X = ::B\r\nAND Y = 2\r\nB(R)*/"},
    Case{"doubledColonDoublesAgain", "/*B(I)*/ 'A::B' /*B(F)*/", {"B"}, false, "/*B(R) 'A::::B' B(R)*/"},
    Case{"oddColonsPairFromTheLeftWhenOn", "/*B(R) :::x : ::y: B(R)*/", {"B"}, true, "/*B(I)*/ ::x : :y: /*B(F)*/"},
    Case{"severalNamesInOrder", "/*A(I)*/ :A /*A(F)*/ /*B(I)*/ :B /*B(F)*/", {"A", "B"}, false,
         "/*A(R) ::A A(R)*/ /*B(R) ::B B(R)*/"},
    Case{"namesInterleavedThroughTheText", "/*B(I)*/ :b /*B(F)*/ x /*A(I)*/ :a /*A(F)*/ y /*B(I)*/ :c /*B(F)*/",
         {"A", "B"}, false, "/*B(R) ::b B(R)*/ x /*A(R) ::a A(R)*/ y /*B(R) ::c B(R)*/"},
    Case{"severalNamesOn", "/*A(R) ::a A(R)*/ /*C(I)*/ :c /*C(F)*/ /*B(R) ::b B(R)*/", {"B", "A"}, true,
         "/*A(I)*/ :a /*A(F)*/ /*C(I)*/ :c /*C(F)*/ /*B(I)*/ :b /*B(F)*/"},
    Case{"listedNamesEndingWithEachOther", "/*X_B(R) ::p X_B(R)*/ /*B(R) ::q B(R)*/", {"X_B", "B"}, true,
         "/*X_B(I)*/ :p /*X_B(F)*/ /*B(I)*/ :q /*B(F)*/"},
    // Texts that break the designed texts' rules: nothing lost or repeated.
    Case{"endBeforeStart", "/*B(F)*/ x /*B(I)*/ y /*B(F)*/", {"B"}, false, "/*B(F)*/ x /*B(R) y B(R)*/"},
    Case{"startWithoutEnd", "/*B(I)*/ :x", {"B"}, false, "/*B(I)*/ :x"},
    Case{"blockOfTheListInsideAnother", "/*A(I)*/ :a /*B(I)*/ :b /*B(F)*/ /*A(F)*/", {"A", "B"}, false,
         "/*A(R) ::a /*B(R) ::::b B(R)*/ A(R)*/"},
    Case{"nestedOfOneName", "/*B(I)*/ a /*B(I)*/ b /*B(F)*/ c /*B(F)*/", {"B"}, false,
         "/*B(R) a /*B(R) b B(R)*/ c /*B(F)*/"},
    Case{"nameEndingWithAnother", "/*X_B(R) ::p X_B(R)*/ /*B(R) ::q B(R)*/", {"B"}, true,
         "/*X_B(R) ::p X_B(R)*/ /*B(I)*/ :q /*B(F)*/"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SwitchBlocksRoundTrip, OffThenOnRestoresTheDesignedText)
{
    // The text holds a '::' of its own inside a block. It becomes '::::' when off and must return
    // to '::', while :P_A, outside every block, is not touched in either direction.
    const QString designed = "SELECT :P_A FROM T\r\n/*P_B(I)*/ AND X = :P_B AND T = 'HH24::MI' /*P_B(F)*/\r\n"
                             "UNION ALL\r\n/*P_B(I)*/ AND X = :P_B /*P_B(F)*/\r\n/*P_C(I)*/ :P_C /*P_C(F)*/\r\n";
    const QStringList names{"P_B", "P_C"};
    const QString off = module::switchBlocks(designed, names, false);
    EXPECT_FALSE(off.contains("(I)*/"));
    EXPECT_EQ(module::switchBlocks(off, names, true), designed);
    // Switching the names on one at a time has to give the same text as switching them on
    // together.
    EXPECT_EQ(module::switchBlocks(module::switchBlocks(off, {"P_B"}, true), {"P_C"}, true), designed);
}

// No database is needed, as only the query's text and parameter list are used. Once P_B is off,
// its doubled colon drops it from the list. Switching it on brings the name back in text order,
// and P_A keeps the value 7 while the text is rewritten.
TEST(AtivaBlocoSQL, SwitchedOffParametersLeaveTheQueryAndComeBack)
{
    db::Query q;
    q.setText("SELECT 1 FROM DUAL WHERE 1 = :P_A\r\n/*P_B(I)*/ AND 2 = :P_B /*P_B(F)*/");
    q.setInteger("P_A", 7);
    module::AtivaBlocoSQL(q, {"P_B"}, false);
    EXPECT_EQ(q.paramNames(), QStringList{"P_A"});
    EXPECT_EQ(q.param("P_A").toInteger(), 7) << "values survive the switch";
    module::AtivaBlocoSQL(q, {"P_B"}, true);
    EXPECT_EQ(q.paramNames(), (QStringList{"P_A", "P_B"}));
}

// Replaced text is not searched again, so "a" to "aa" turns "aaa" into six letters and then ends.
// An empty search text changes nothing, and an empty replacement deletes each match.
TEST(SubstituiTexto, ScansLeftToRightWithoutRescanning)
{
    EXPECT_EQ(module::SubstituiTexto("a:b:c", ":", "::"), "a::b::c");
    EXPECT_EQ(module::SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(module::SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(module::SubstituiTexto("abab", "ab", ""), "");
}

} // namespace
