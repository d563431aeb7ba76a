// A remembered window place on the screens there are now.
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/WindowPlaces.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how placeOnScreens() and centredOn() compute a window's rectangle, and how WindowPlaces
// stores one per user and window. A saved rectangle goes to the screen holding most of it, is
// moved inside, and is shrunk if it is larger than that screen; without a usable rectangle or
// screen the fallback is returned. WindowPlaces reports missing and unreadable entries alike as no
// value, which is also an input placeOnScreens() accepts.
const QRect left(0, 0, 1920, 1040);     // available area under a task bar
// Begins at x = 1920, right where the first screen ends, and is 16 pixels less high, so the two
// screens give different lowest positions.
const QRect right(1920, 0, 1280, 1024); // a second, smaller screen
// The centre of the first screen: (1920 - 600) / 2 = 660 and (1040 - 460) / 2 = 290.
const QRect fallback(660, 290, 600, 460);

struct Case {
    const char* what;
    std::optional<QRect> saved;
    QRect expected;
};

TEST(ScreenPlaceTest, SavedPlaceIsKeptOnTheScreenItIsMostlyOn)
{
    // A window is moved only as far as needed. Past the bottom, y becomes 1040 - 460 = 580 on the
    // first screen but 1024 - 460 = 564 on the second. The straddling window has 420 of its 600
    // pixels on the first screen, so it moves left to 1920 - 600 = 1320.
    const Case cases[] = {
        {"nothing saved", std::nullopt, fallback},
        {"an empty rectangle", QRect(100, 100, 0, 0), fallback},
        {"inside the first screen", QRect(100, 120, 600, 460), QRect(100, 120, 600, 460)},
        {"inside the second screen", QRect(2000, 50, 600, 460), QRect(2000, 50, 600, 460)},
        {"off every screen", QRect(-3000, 200, 600, 460), fallback},
        {"below every screen", QRect(100, 5000, 600, 460), fallback},
        {"half off the left edge", QRect(-300, 100, 600, 460), QRect(0, 100, 600, 460)},
        {"past the bottom of the task bar", QRect(100, 900, 600, 460), QRect(100, 580, 600, 460)},
        {"mostly on the second screen, past its bottom", QRect(2600, 800, 600, 460), QRect(2600, 564, 600, 460)},
        {"straddling, more on the first", QRect(1500, 100, 600, 460), QRect(1320, 100, 600, 460)},
        {"larger than the second screen", QRect(1950, 10, 1400, 1100), QRect(1920, 0, 1280, 1024)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::placeOnScreens(c.saved, {left, right}, fallback), c.expected) << c.what;
    EXPECT_EQ(ui::placeOnScreens(QRect(10, 10, 100, 100), {}, fallback), fallback) << "no screen at all";
}

TEST(ScreenPlaceTest, DefaultPlaceIsCentredAndNeverAboveOrLeftOfTheScreen)
{
    EXPECT_EQ(ui::centredOn(left, QSize(600, 460)), QRect(660, 290, 600, 460));
    // Centring a width of 1400 on 1280 would start 60 pixels left of the screen, so x is held at
    // 1920. The size is kept here, whereas placeOnScreens() shrinks.
    EXPECT_EQ(ui::centredOn(right, QSize(1400, 500)), QRect(1920, 262, 1400, 500));
}

TEST(WindowPlacesTest, PlacesAreKeptPerUserAndWindowAndBadEntriesReadAsNone)
{
    QTemporaryDir dir;
    // The directory "sub" does not exist yet, so saving has to create it.
    const QString file = dir.filePath(QStringLiteral("sub/windows.conf"));
    ui::WindowPlaces places(file);
    EXPECT_FALSE(places.saved(QStringLiteral("ana"), QStringLiteral("F_A")).has_value());
    places.save(QStringLiteral("ana"), QStringLiteral("F_A"), QRect(10, 20, 300, 200));
    // The backslash and the slash in the user name must not split or change the key; the plain
    // name "rui" has to find nothing below.
    places.save(QStringLiteral("dom\\rui/x"), QStringLiteral("F_A"), QRect(30, 40, 300, 200));
    // A second object on the same path shows that the places reached the file while the first
    // object still exists.
    const ui::WindowPlaces again(file);
    EXPECT_EQ(again.saved(QStringLiteral("ana"), QStringLiteral("F_A")), QRect(10, 20, 300, 200));
    EXPECT_EQ(again.saved(QStringLiteral("dom\\rui/x"), QStringLiteral("F_A")), QRect(30, 40, 300, 200));
    EXPECT_FALSE(again.saved(QStringLiteral("rui"), QStringLiteral("F_A")).has_value());
    EXPECT_FALSE(again.saved(QStringLiteral("ana"), QStringLiteral("F_B")).has_value());

    QFile broken(dir.filePath(QStringLiteral("broken.conf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first entry is no rectangle at all, the second is a well-formed one of zero size; both
    // must read as no saved place.
    broken.write("[ana]\nF_A\\geometry=not a place\nF_B\\geometry=@Rect(1 2 0 0)\n");
    broken.close();
    const ui::WindowPlaces bad(broken.fileName());
    EXPECT_FALSE(bad.saved(QStringLiteral("ana"), QStringLiteral("F_A")).has_value());
    EXPECT_FALSE(bad.saved(QStringLiteral("ana"), QStringLiteral("F_B")).has_value());
}

} // namespace
