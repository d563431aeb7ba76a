// Display formats, text wrapping and the page-break arithmetic, without a layout.
#include "platform/report/DisplayFormat.h"
#include "platform/report/PageFlow.h"
#include "platform/report/TextMetrics.h"

#include <gtest/gtest.h>

using namespace report;

// Exercises number and date formatting, text measuring and wrapping, and the page-position and
// page-number counters directly, with no report built. Number formatting is table-driven: each
// NumberCase feeds a value, a format and a locale to one parameterised body, and the list below it
// supplies the rows. The page-flow and page-numbering tests each step one object through a
// sequence, so their expectations depend on the order of the calls.
struct NumberCase {
    const char* name;
    double value;
    const char* format;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, FollowsTheFormatAndTheLocale)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.format, QLocale(c.language, c.territory)), QString::fromUtf8(c.expected));
}

// Sections separated by semicolons serve positive, negative and zero values. Rounding comes before
// the sign is decided: -0.0004 at three decimals prints "0,000", with no minus. 2500.6 without
// decimals becomes "2.501" in Brazil, where the point groups thousands.
INSTANTIATE_TEST_SUITE_P(Report, NumberFormat, ::testing::Values(
    NumberCase{"WeightBrazil", 1234.5, "#,0.000;-#,0.000", QLocale::Portuguese, QLocale::Brazil, "1.234,500"},
    NumberCase{"WeightNegative", -1234.5, "#,0.000;-#,0.000", QLocale::Portuguese, QLocale::Brazil, "-1.234,500"},
    NumberCase{"WeightEnglish", 1234567.25, "#,0.000;-#,0.000", QLocale::English, QLocale::UnitedStates, "1,234,567.250"},
    NumberCase{"CountRounds", 2.5e3 + 0.6, "#,0;-#,0", QLocale::Portuguese, QLocale::Brazil, "2.501"},
    NumberCase{"AverageOneDecimalZero", 0, "#,0.0;-#,0.0", QLocale::Portuguese, QLocale::Brazil, "0,0"},
    NumberCase{"TinyNegativeHasNoSign", -0.0004, "#,0.000;-#,0.000", QLocale::Portuguese, QLocale::Brazil, "0,000"},
    NumberCase{"NoGrouping", 98765.4, "0.0", QLocale::Portuguese, QLocale::Brazil, "98765,4"},
    NumberCase{"OptionalDecimals", 3.5, "#,0.##", QLocale::English, QLocale::UnitedStates, "3.5"},
    NumberCase{"ZeroSection", 0, "#,0;-#,0;zero", QLocale::English, QLocale::UnitedStates, "zero"},
    NumberCase{"NegativeSectionInParentheses", -7, "#,0;(#,0)", QLocale::English, QLocale::UnitedStates, "(7)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateFormat, ReadsMonthsAndMinutesAsTheDesignerWritesThem)
{
    // Month 3 and minute 7 differ, so a mix-up shows: "mm" is the month in "dd/mm/yyyy" but the
    // minutes after "hh", while "nn" gives minutes as well.
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 4));
    EXPECT_EQ(formatDateTime(t, "dd/mm/yyyy"), "05/03/2024");
    EXPECT_EQ(formatDateTime(t, "dd/mm/yyyy hh:nn"), "05/03/2024 09:07");
    EXPECT_EQ(formatDateTime(t, "hh:mm:ss"), "09:07:04");
    EXPECT_EQ(formatDateTime(t, "d/m/yy"), "5/3/24");
    EXPECT_TRUE(isDateFormat("dd/mm/yyyy"));
    EXPECT_FALSE(isDateFormat("#,0.000;-#,0.000"));
}

TEST(TextWrap, BreaksAtWordsOrAtAnyCharacter)
{
    FontDescription font;
    font.pointSize = 10;
    const QString text = "ORDEM-12345678901234567890 VENDA NUMERO";
    // Ten characters wide, while the first word has 26, so even wrapping by words has to split
    // inside it.
    const double width = TextMetrics::width(font, "ORDEM-1234");
    const QStringList byWord = TextMetrics::wrap(font, text, width, WrapMode::Words);
    const QStringList byChar = TextMetrics::wrap(font, text, width, WrapMode::AnyCharacter);
    EXPECT_EQ(byChar.join(QString()), text);
    // Spaces are left out of the comparison because a line end may replace one, and joining adds
    // one where the long word was split.
    EXPECT_EQ(byWord.join(' ').remove(' '), QString(text).remove(' '));
    EXPECT_TRUE(byWord.contains("VENDA"));
    for (const QStringList& lines : {byWord, byChar})
        for (const QString& l : lines)
            EXPECT_LE(TextMetrics::width(font, l), width + 1e-9) << l.toStdString();
    EXPECT_EQ(TextMetrics::wrap(font, "a\nb", 100, WrapMode::Words), QStringList({"a", "b"}));
}

TEST(TextMetrics, ArialMeasuresAsLiberationSans)
{
    FontDescription arial;
    FontDescription liberation;
    liberation.family = "Liberation Sans";
    EXPECT_DOUBLE_EQ(TextMetrics::width(arial, "Estoque 1.234,500"), TextMetrics::width(liberation, "Estoque 1.234,500"));
    EXPECT_GT(TextMetrics::width(arial, "Estoque"), 5.0); // about 10 mm at 8 pt
}

TEST(PageFlow, ABlockGoesToANewPageOnlyWhenThatHelps)
{
    PageFlow flow;
    // The second argument is the bottom edge, not a height: from 30, advancing 60 reaches 90,
    // where 10 still fits and 10.5 does not.
    flow.startPage(30, 100);
    EXPECT_TRUE(flow.atBodyTop());
    EXPECT_FALSE(flow.needsNewPage(200)); // too tall for any page: prints where it is
    flow.advance(60);
    EXPECT_TRUE(flow.fits(10));
    EXPECT_FALSE(flow.needsNewPage(10));
    EXPECT_TRUE(flow.needsNewPage(10.5));
    flow.advanceTo(50); // never moves back
    EXPECT_DOUBLE_EQ(flow.y(), 90);
}

TEST(PageNumbering, RestartsAtTheNextPage)
{
    PageNumbering n;
    EXPECT_EQ(n.next(), 1);
    EXPECT_EQ(n.next(), 2);
    // The restart stays pending: current() keeps 2 until next() begins the new page at 1.
    n.restartAtNextPage();
    EXPECT_EQ(n.current(), 2);
    EXPECT_EQ(n.next(), 1);
    EXPECT_EQ(n.next(), 2);
}
