// The window opens where the user closed it, kept on the screen, and
// centred on its screen the first time.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "module/data/QueryHelpers.h"
#include "platform/ui/WindowPlaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using stocktest::StockWindowTest;

namespace {

class WindowPlaceTest : public StockWindowTest {
protected:
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QRect place() const { return QRect(window->pos(), window->size()); }
    void reopen()
    {
        window = std::make_unique<stock::TF_REstoqueGeral>();
        showWindow();
    }
    void keep(const QPoint& corner)
    {
        ui::WindowPlaces().save(module::UsuarioBanco(), window->objectName(), QRect(corner, window->size()));
    }
};

TEST_F(WindowPlaceTest, FirstOpeningIsCentredOnTheScreen)
{
    showWindow();
    const QRect area = screenArea();
    if (window->width() <= area.width() && window->height() <= area.height()) {
        EXPECT_LE((place().center() - area.center()).manhattanLength(), 2);
    }
    EXPECT_GE(window->x(), area.left());
    EXPECT_GE(window->y(), area.top());
}

TEST_F(WindowPlaceTest, ClosedWindowReopensWhereItWasLeftForThatUserOnly)
{
    // Closed by its Sair button, or by Esc, which hides it as a dialog.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Sair", [this] { QTest::mouseClick(window->B_Sair, Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(window->edt_empresa, Qt::Key_Escape); }},
    };
    int step = 0;
    for (const auto& [way, closeIt] : ways) {
        SCOPED_TRACE(way);
        showWindow();
        const QPoint corner = screenArea().topLeft() + QPoint(5, 4) * ++step; // whole on the screen
        window->move(corner);
        settle();
        closeIt();
        settle();
        ASSERT_FALSE(window->isVisible());
        reopen();
        EXPECT_EQ(window->pos(), corner);
        EXPECT_FALSE(ui::WindowPlaces().saved(module::UsuarioBanco() + QStringLiteral("x"), window->objectName()));
        window->hide();
    }
}

TEST_F(WindowPlaceTest, PlaceOffTheScreenIsPulledBackOrForgotten)
{
    showWindow();
    const QRect area = screenArea();
    const QPoint centred = window->pos();
    const bool fits = window->width() <= area.width() && window->height() <= area.height();

    // Partly past the bottom-right corner: moved in, whole where it fits.
    keep(area.bottomRight() - QPoint(40, 30));
    reopen();
    EXPECT_GE(window->x(), area.left());
    EXPECT_GE(window->y(), area.top());
    if (fits) {
        EXPECT_TRUE(area.contains(place())) << "the window stays whole on the screen";
    }

    // Beside the screen, as after unplugging a second one: the default place.
    keep(QPoint(area.right() + 500, area.top() + 10));
    reopen();
    EXPECT_EQ(window->pos(), centred);
}

} // namespace
