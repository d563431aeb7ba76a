// Parameter scanning: which ":NAME"s a text holds and what the backend sees.
#include "platform/db/ParamParser.h"

#include <gtest/gtest.h>

namespace {

// Runs parseParameters() over a table of statement texts and compares the names it finds and the
// rewritten text with the expected ones.
struct Case {
    const char* label;
    const char* text;
    // In upper case, in order of first appearance and without repeats: ":Emp", ":EMP" and ":emp"
    // give the single entry EMP.
    QStringList names;
    // Names come out in upper case, and a doubled colon loses one colon without adding a name:
    // "::P_X" becomes ":P_X".
    const char* backend;
};

class ParamParserTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParamParserTest, FindsNamesAndRewritesText)
{
    const Case& c = GetParam();
    const db::ParsedStatement parsed = db::parseParameters(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.names, c.names);
    EXPECT_EQ(parsed.text, QString::fromUtf8(c.backend));
}

// Colons inside strings and quoted identifiers are plain text, but those inside comments still
// count. The label becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParamParserTest, ::testing::Values(
    Case{"plain", "select * from t where a = :a and b = :B_2", {"A", "B_2"},
         "select * from t where a = :A and b = :B_2"},
    Case{"repeatedNameCaseInsensitive", "where x = :Emp or y = :EMP or z = :emp", {"EMP"},
         "where x = :EMP or y = :EMP or z = :EMP"},
    Case{"insideStringIsText", "select 'a:b', ':X' from dual where c = :c", {"C"},
         "select 'a:b', ':X' from dual where c = :C"},
    Case{"doubledQuoteInString", "select 'it''s :no' from t where d = :d", {"D"},
         "select 'it''s :no' from t where d = :D"},
    Case{"quotedIdentifier", "select \"a:b\" from t", {}, "select \"a:b\" from t"},
    Case{"commentHoldsParameter", "select 1 /* and x = :P_X */ from t", {"P_X"},
         "select 1 /* and x = :P_X */ from t"},
    Case{"lineComment", "select 1 -- :P_Y\nfrom t", {"P_Y"}, "select 1 -- :P_Y\nfrom t"},
    Case{"doubledColonIsLiteral", "/*B(R) and x = ::P_X (R)*/ where y = :P_Y", {"P_Y"},
         "/*B(R) and x = :P_X (R)*/ where y = :P_Y"},
    Case{"loneColon", "select a : b from t", {}, "select a : b from t"},
    Case{"accentedName", "where a = :DATAÇÃO", {"DATAÇÃO"}, "where a = :DATAÇÃO"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
