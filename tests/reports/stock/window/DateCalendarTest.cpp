// The calendar of the date fields: Alt+Down and the field's button drop it
// down, a picked day lands in the field as typing would put it, Esc leaves
// the field as it was.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "module/Lifecycle.h"
#include "reports/stock/window/DatePopup.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

using namespace stock;
using stocktest::StockWindowTest;

namespace {

// The three check boxes are clicked on in SetUp because they enable the date fields; the tests
// start with all five fields usable.
class DateCalendarTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        showWindow();
        for (QCheckBox* box : {window->ckbDataBase, window->Chk_Periodo, window->chk_dataEmbalagem})
            QTest::mouseClick(box, Qt::LeftButton);
        settle();
    }

    std::vector<DateField*> dateFields() const
    {
        return {window->edtDataBase, window->DT_Inicial, window->DT_Final, window->DT_EmbalagemInicio,
                window->DT_EmbalagemFim};
    }

    // The field's calendar, open, with its grid holding the keys.
    QCalendarWidget* openByKeys(DateField* field)
    {
        // The key goes to the field under test, so it takes the focus first, and pending events
        // are settled before and after the key. A null result means no calendar opened, which the
        // caller must assert on.
        field->setFocus();
        settle();
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        settle();
        if (!field->calendarPopup() || !field->calendarPopup()->isVisible())
            return nullptr;
        return field->calendarPopup()->calendar();
    }

    // Clicks day's cell in the calendar's month grid.
    void clickDay(QCalendarWidget* calendar, const QDate& day)
    {
        // Selecting the day first brings its month into view and makes its cell the current one,
        // so the cell is found without working out its row and column. The click that follows is
        // what picks the day.
        calendar->setSelectedDate(day);
        auto* grid = calendar->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        const QRect cell = grid->visualRect(grid->selectionModel()->currentIndex());
        ASSERT_TRUE(cell.isValid());
        // The viewport receives the click, since visualRect() is given in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
    }
};

TEST_F(DateCalendarTest, AltDownOpensOnTheFieldsDateOrToday)
{
    // Gives one field a known date, 14 February 2025; a field without a date must open on today.
    type(window->DT_Final, QStringLiteral("14022025"));
    for (DateField* field : dateFields()) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_TRUE(field->isEnabled());
        QCalendarWidget* calendar = openByKeys(field);
        ASSERT_NE(calendar, nullptr) << "Alt+Down opened no calendar";
        EXPECT_EQ(calendar->selectedDate(), field->date().value_or(QDate::currentDate()));
        // Under or over the field, lined up with it (give or take the few
        // pixels of frame some platforms put around a popup).
        const QRect popup = field->calendarPopup()->frameGeometry();
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        // QRect::bottom() is the last row inside the rectangle: a field at y 100 with height 20
        // ends at 119, so a popup starting at 120 passes.
        EXPECT_TRUE(popup.top() > at.bottom() || popup.bottom() < at.top()) << "the calendar covers its field";
        EXPECT_LE(std::abs(popup.left() - at.left()), 4) << "the calendar is not at its field";
        // Closes this calendar before the next field is tried.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Escape);
        settle();
    }
}

TEST_F(DateCalendarTest, PickedDayReadsAsTheSameDayTyped)
{
    // Typed into one field, picked in the others: the same text, the same
    // edit flag and the same value in the panel.
    const QDate day(2025, 11, 7);
    // Digits are typed as day, month and year, the same 7 November 2025 as day. The text the field
    // makes of them is the standard for the picked ones.
    type(window->DT_Inicial, QStringLiteral("07112025"));
    const QString typed = window->DT_Inicial->text();

    QCalendarWidget* byClick = nullptr;
    // Cleared first, so the flag found set later can only come from the pick.
    window->DT_Final->setModified(false);
    QTest::mouseClick(window->DT_Final->calendarButton(), Qt::LeftButton);
    settle();
    // The popup may not exist until it is first opened, so the pointer is checked before its
    // visibility.
    ASSERT_TRUE(window->DT_Final->calendarPopup() && window->DT_Final->calendarPopup()->isVisible())
        << "the field's button opened no calendar";
    byClick = window->DT_Final->calendarPopup()->calendar();
    clickDay(byClick, day);
    EXPECT_FALSE(window->DT_Final->calendarPopup()->isVisible()) << "a click picks and closes";
    EXPECT_EQ(window->DT_Final->text(), typed);
    EXPECT_TRUE(window->DT_Final->isModified());
    EXPECT_EQ(window->DT_Final->hasFocus(), true);

    // Enter on a day reached with the arrow keys picks it too.
    QCalendarWidget* byKeys = openByKeys(window->DT_EmbalagemInicio);
    ASSERT_NE(byKeys, nullptr);
    // Starts on 6 November so that one step to the right lands on the 7th, and Enter has to pick
    // the day moved to rather than the one selected at opening.
    byKeys->setSelectedDate(day.addDays(-1));
    auto* grid = byKeys->findChild<QTableView*>();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    settle();
    EXPECT_FALSE(window->DT_EmbalagemInicio->calendarPopup()->isVisible());
    EXPECT_EQ(window->DT_EmbalagemInicio->text(), typed);

    // The panel's filters are read as well, since the right text in a field does not prove that
    // its value reached them.
    const StockFilters f = window->filters();
    EXPECT_EQ(f.DT_Inicial, day);
    EXPECT_EQ(f.DT_Final, day);
    EXPECT_EQ(f.DT_EmbalagemInicio, day);

    // A picked date is still cleared as a typed one is.
    type(window->DT_Final, QString());
    EXPECT_FALSE(window->filters().DT_Final.has_value());
}

TEST_F(DateCalendarTest, EscLeavesTheFieldAsItWas)
{
    struct Case {
        DateField* field;
        QString text;
    };
    // Covers a full date, an empty field and an unfinished entry, which must come back as it was
    // and not be completed or cleared.
    for (const Case& c : {Case{window->edtDataBase, QStringLiteral("01022025")}, Case{window->DT_EmbalagemFim, QString()},
                          Case{window->DT_Inicial, QStringLiteral("3112")}}) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        type(c.field, c.text);
        // Read back from the field rather than taken from c.text, as the field may show typed
        // digits in its own form.
        const QString before = c.field->text();
        const std::optional<QDate> value = c.field->date();
        c.field->setModified(false);
        QCalendarWidget* calendar = openByKeys(c.field);
        ASSERT_NE(calendar, nullptr);
        auto* grid = calendar->findChild<QTableView*>();
        // Moves the calendar's selection off the starting day, so that Esc has a change to
        // discard.
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(c.field->calendarPopup()->isVisible());
        EXPECT_EQ(c.field->text(), before);
        EXPECT_EQ(c.field->date(), value);
        EXPECT_FALSE(c.field->isModified());
        EXPECT_TRUE(window->isVisible()) << "Esc in the calendar must not close the window";
    }
}

TEST_F(DateCalendarTest, CalendarNamesMonthsInTheHostsLanguage)
{
    const std::pair<int, QLocale::Language> languages[] = {
        {1, QLocale::Portuguese}, {2, QLocale::Spanish}, {3, QLocale::English}};
    for (const auto& [language, expected] : languages) {
        SCOPED_TRACE(language);
        // The language is switched while the window is open and the same field is used each time,
        // so a calendar shown earlier must not keep its old language.
        module::dataModule().siLangDispatcher_Main.setActiveLanguage(language);
        settle();
        QCalendarWidget* calendar = openByKeys(window->DT_Final);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->locale().language(), expected);
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Escape);
        settle();
    }
}

TEST_F(DateCalendarTest, ButtonFollowsTheFieldAndADisabledDateOpensNoCalendar)
{
    // SetUp switched the period on, so this click switches it off and disables both of its dates;
    // the base date has its own check box and stays enabled.
    QTest::mouseClick(window->Chk_Periodo, Qt::LeftButton);
    settle();
    ASSERT_FALSE(window->DT_Inicial->isEnabled());
    EXPECT_FALSE(window->DT_Inicial->calendarButton()->isEnabled());
    EXPECT_FALSE(window->DT_Final->calendarButton()->isEnabled());
    EXPECT_TRUE(window->edtDataBase->calendarButton()->isEnabled());
    // Called directly, since a disabled field takes neither keys nor clicks and would not show
    // whether the method itself declines.
    window->DT_Inicial->openCalendar();
    settle();
    // Either outcome is accepted: no popup was ever created, or one exists but is hidden.
    EXPECT_TRUE(!window->DT_Inicial->calendarPopup() || !window->DT_Inicial->calendarPopup()->isVisible());
}

} // namespace
