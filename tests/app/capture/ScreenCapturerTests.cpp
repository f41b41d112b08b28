#include "app/capture/ScreenCapturer.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace quillmere {
namespace {

using namespace desktop;

class ScreenCapturerTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
};

std::unique_ptr<QWidget> panel(QColor colour, int x)
{
    auto widget = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setGeometry(x, 100, 200, 100);
    return widget;
}

TEST_F(ScreenCapturerTest, OnlyRegisteredVisibleWindowsOfThisAppAppearInFrozenScreens)
{
    const Screen primary = screens::all().front();
    auto registered = panel(QColor(255, 0, 255), 100);
    auto unregistered = panel(QColor(0, 255, 0), 400);
    screenCapturer::registerCapturable(registered.get());
    screenCapturer::registerCapturable(registered.get());
    registered->show();
    unregistered->show();
    // Middles of the two panels in the scale-2 primary screen's pixels.
    const QPoint middle(400, 300);
    const QPoint otherMiddle(1000, 300);

    const QImage shown = screenCapturer::capture({primary}).front().image;
    EXPECT_EQ(QColor(shown.pixel(middle)), QColor(255, 0, 255));
    EXPECT_NE(QColor(shown.pixel(otherMiddle)), QColor(0, 255, 0));
    EXPECT_EQ(screenCapturer::shownOwnWindows().size(), 1u);

    registered->hide();
    EXPECT_NE(QColor(screenCapturer::capture({primary}).front().image.pixel(middle)), QColor(255, 0, 255));
    registered->show();
    registered.reset();
    EXPECT_TRUE(screenCapturer::shownOwnWindows().empty()) << "a destroyed window drops out by itself";
}

TEST_F(ScreenCapturerTest, NoScreenAtAllIsNoDisplayWithItsOwnText)
{
    try {
        screenCapturer::capture(std::vector<Screen>{});
        FAIL() << "an empty screen list froze something";
    } catch (const ScreenCaptureError& error) {
        EXPECT_EQ(error.kind(), ScreenCaptureError::Kind::noDisplay);
        EXPECT_EQ(screenCapturer::failureDescription(error.kind()), "That screen is not available for capture.");
    }
    EXPECT_EQ(screenCapturer::failureDescription(ScreenCaptureError::Kind::noWindow),
        "That window is not available for capture.");
    EXPECT_FALSE(screenCapturer::failureDescription(ScreenCaptureError::Kind::permissionDeclined));
}

TEST_F(ScreenCapturerTest, VisibleWindowsLeaveThisAppsOwnOut)
{
    SimWindowServer& server = SimDesktop::shared().windowServer();
    SimWindow own;
    own.ownerPid = SimDesktop::shared().selfPid();
    own.frame = {{10, 10}, {300, 300}};
    const std::uint32_t ownNumber = server.addWindow(own);
    const auto windows = screenCapturer::visibleWindows();
    EXPECT_FALSE(windows.empty()) << "the starting scene has other applications' windows";
    for (const WindowInfo& window : windows)
        EXPECT_NE(window.number, ownNumber);
}

TEST(PixelColor, TruncatesTowardZeroAndIsNoneOutsideThePicture)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixelColor(0, 1, QColor(10, 20, 30));
    struct Case {
        double x, y;
        std::optional<std::array<int, 3>> expected;
    };
    const Case cases[] = {
        {-0.5, 1, std::array<int, 3>{10, 20, 30}},
        {0.9, 1.9, std::array<int, 3>{10, 20, 30}},
        {2.5, 0, std::array<int, 3>{0, 0, 0}},
        {3, 0, std::nullopt},
        {0, 2, std::nullopt},
        {-1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelColor(image, c.x, c.y), c.expected) << c.x << ", " << c.y;
}

} // namespace
} // namespace quillmere
