#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QPainter>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

using Kind = ScreenCaptureError::Kind;

class SimScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    static SimDesktop& sim() { return SimDesktop::shared(); }
    static SimWindowServer& server() { return SimDesktop::shared().windowServer(); }
    static ScreenCapture& capture() { return ScreenCapture::shared(); }

    static Kind failureOf(const std::function<void()>& grab)
    {
        try {
            grab();
        } catch (const ScreenCaptureError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "the grab did not fail";
        return Kind::failed;
    }

    // A window of another application showing one colour.
    static std::uint32_t addPlainWindow(Rect frame, QColor colour, int layer = 0)
    {
        QImage content(4, 4, QImage::Format_RGB32);
        content.fill(colour);
        SimWindow window;
        window.ownerPid = sim().frontPid();
        window.frame = frame;
        window.layer = layer;
        window.content = content;
        return server().addWindow(window);
    }
};

// A plain panel of this app in one colour, at a place in Qt's coordinates.
struct Panel {
    explicit Panel(QColor colour)
    {
        widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, colour);
        widget.setPalette(palette);
        widget.setGeometry(100, 100, 200, 100);
    }
    QWidget widget;
};

TEST(ScreenCaptureFilter, PicksOtherApplicationsOrdinaryWindowsLargeAndOpaqueEnough)
{
    constexpr std::int64_t self = 42;
    struct Case {
        const char* name;
        WindowInfo window;
        bool picked;
    };
    const auto window = [](Size size, int layer = 0, std::optional<std::int64_t> pid = 7, std::optional<double> alpha = {}) {
        WindowInfo info;
        info.number = 1;
        info.layer = layer;
        info.ownerPid = pid;
        info.bounds = {{10, 10}, size};
        info.alpha = alpha;
        return info;
    };
    const Case cases[] = {
        {"39 × 300 points", window({39, 300}), false},
        {"300 × 39 points", window({300, 39}), false},
        {"40 × 40 points", window({40, 40}), true},
        {"alpha 0.04", window({400, 300}, 0, 7, 0.04), false},
        {"alpha 0.05", window({400, 300}, 0, 7, 0.05), true},
        {"no alpha", window({400, 300}), true},
        {"this app's window", window({400, 300}, 0, self), false},
        {"no owner pid", window({400, 300}, 0, std::nullopt), true},
        {"floating layer", window({400, 300}, 3), false},
        {"menu layer", window({400, 300}, 101), false},
        {"desktop layer", window({400, 300}, -1000), false},
    };
    for (const Case& c : cases) {
        const std::vector<WindowInfo> one{c.window};
        EXPECT_EQ(pickableWindows(one, self).size(), c.picked ? 1u : 0u) << c.name;
    }
}

TEST_F(SimScreenCaptureTest, DisplaysHaveStableNumbersThatAreNeitherZeroNorAnIndex)
{
    const auto first = screens::all();
    const auto again = screens::all();
    ASSERT_EQ(first.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].displayID, again[i].displayID);
        EXPECT_GT(first[i].displayID, first.size());
    }
    EXPECT_NE(first[0].displayID, first[1].displayID);
    EXPECT_EQ(first[0].displayID, screens::displayIDFor("A-Primary", ""));
    EXPECT_NE(screens::displayIDFor("DP-1", "DEL\nU2720Q\n1234"), screens::displayIDFor("DP-1", "DEL\nU2720Q\n1235"));
}

TEST_F(SimScreenCaptureTest, FreezesScreensInTheOrderGivenAtFullPixelSize)
{
    const auto all = screens::all();
    const std::vector<ScreenShot> shots = capture().freeze({all[1], all[0]}, {});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].screen.name, all[1].name);
    EXPECT_EQ(shots[0].image.size(), QSize(1920, 1080));
    EXPECT_EQ(shots[1].screen.name, all[0].name);
    EXPECT_EQ(shots[1].image.size(), QSize(2880, 1800));

    // The notes window lies over the wallpaper: its page is near white, the
    // desktop beside it is not.
    const QImage& primary = shots[1].image;
    const QRgb page = primary.pixel(2 * 300, 2 * (900 - 300 - 40));
    EXPECT_GT(qGray(page), 240);
    const QRgb desktop = primary.pixel(2 * 40, 2 * 40);
    EXPECT_LT(qGray(desktop), 200);
}

TEST_F(SimScreenCaptureTest, SkipsAMissingDisplayAndFailsWhenNoneIsLeft)
{
    const auto all = screens::all();
    server().setDisplayMissing(all[1].displayID, true);
    const auto shots = capture().freeze(all, {});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].screen.name, all[0].name);

    EXPECT_EQ(failureOf([&] { capture().freeze({all[1]}, {}); }), Kind::noDisplay);
    EXPECT_EQ(failureOf([&] { capture().freeze({}, {}); }), Kind::noDisplay);
    EXPECT_EQ(failureOf([&] { capture().regionSource(all[1], {{0, 0}, {100, 100}}); }), Kind::noDisplay);

    sim().permissions.screenRecording = false;
    EXPECT_EQ(failureOf([&] { capture().freeze({all[0]}, {}); }), Kind::permissionDeclined);
    EXPECT_EQ(failureOf([&] { capture().grabWindow(server().windows().front().number); }), Kind::permissionDeclined);
}

TEST_F(SimScreenCaptureTest, OnlyLetThroughVisiblePanelsOfThisAppAppearInTheFrozenScreen)
{
    const Screen primary = screens::all().front();
    Panel panel(QColor(255, 0, 255));
    Panel other(QColor(0, 255, 0));
    other.widget.move(400, 100);
    panel.widget.show();
    other.widget.show();
    // The panel's middle in the primary screen's pixels.
    const QPoint middle(2 * 200, 2 * 150);
    const QPoint otherMiddle(2 * 500, 2 * 150);

    const QImage passed = capture().freeze({primary}, {&panel.widget}).front().image;
    EXPECT_EQ(QColor(passed.pixel(middle)), QColor(255, 0, 255));
    EXPECT_NE(QColor(passed.pixel(otherMiddle)), QColor(0, 255, 0)) << "an unregistered window stays out";

    const QImage unregistered = capture().freeze({primary}, {}).front().image;
    EXPECT_NE(QColor(unregistered.pixel(middle)), QColor(255, 0, 255));

    panel.widget.hide();
    const QImage hidden = capture().freeze({primary}, {&panel.widget}).front().image;
    EXPECT_NE(QColor(hidden.pixel(middle)), QColor(255, 0, 255));
    EXPECT_EQ(hidden.pixel(middle), unregistered.pixel(middle));
}

TEST_F(SimScreenCaptureTest, WindowsAreDrawnBackToFrontWithTheirAlpha)
{
    const Screen primary = screens::all().front();
    server().clearWindows();
    addPlainWindow({{100, 100}, {200, 200}}, Qt::red);
    addPlainWindow({{150, 150}, {200, 200}}, Qt::blue);
    const std::uint32_t faint = addPlainWindow({{500, 100}, {100, 100}}, Qt::white);
    server().window(faint)->alpha = 0.5;
    const QImage wallpaperOnly = server().wallpaperPicture(primary);

    const QImage frozen = capture().freeze({primary}, {}).front().image;
    // y up: the overlap (150…300) is blue, the red window's own corner red.
    EXPECT_EQ(QColor(frozen.pixel(2 * 120, 2 * (900 - 120))), QColor(Qt::red));
    EXPECT_EQ(QColor(frozen.pixel(2 * 200, 2 * (900 - 200))), QColor(Qt::blue));
    const QColor blended = frozen.pixel(2 * 550, 2 * (900 - 150));
    const QColor below = wallpaperOnly.pixel(2 * 550, 2 * (900 - 150));
    EXPECT_NEAR(blended.red(), (255 + below.red()) / 2, 2);

    server().bringToFront(server().windows().back().number);
    const QImage reordered = capture().freeze({primary}, {}).front().image;
    EXPECT_EQ(QColor(reordered.pixel(2 * 200, 2 * (900 - 200))), QColor(Qt::red));
}

TEST_F(SimScreenCaptureTest, GrabsAWindowByNumberUntilItCloses)
{
    const WindowInfo notes = pickableWindows(capture().windowList(), sim().selfPid()).front();
    EXPECT_EQ(notes.ownerName, "Finder");
    const QImage picture = capture().grabWindow(notes.number);
    EXPECT_EQ(picture.size(), pixelSize(notes.bounds.size, 2));

    EXPECT_EQ(failureOf([] { capture().grabWindow(0xDEAD); }), Kind::noWindow);

    server().closeBeforeGrab(notes.number);
    EXPECT_EQ(failureOf([&] { capture().grabWindow(notes.number); }), Kind::noWindow);
    for (const WindowInfo& window : capture().windowList())
        EXPECT_NE(window.number, notes.number);
}

TEST_F(SimScreenCaptureTest, TheWindowListRunsFrontToBackWithThisAppsWindowsOwnedByItsPid)
{
    server().clearWindows();
    const std::uint32_t back = addPlainWindow({{100, 100}, {300, 300}}, Qt::red);
    const std::uint32_t front = addPlainWindow({{200, 200}, {300, 300}}, Qt::blue);
    const std::uint32_t overlay = addPlainWindow({{0, 0}, {1440, 24}}, Qt::black, 25);
    Panel panel(Qt::yellow);
    panel.widget.show();

    const auto list = capture().windowList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].number, overlay);
    EXPECT_EQ(list[1].ownerPid, sim().selfPid());
    EXPECT_EQ(list[1].bounds, (Rect{{100, 900 - 200}, {200, 100}}));
    EXPECT_EQ(list[2].number, front);
    EXPECT_EQ(list[3].number, back);
    EXPECT_EQ(list[3].bounds, (Rect{{100, 100}, {300, 300}}));

    const auto pickable = pickableWindows(list, sim().selfPid());
    ASSERT_EQ(pickable.size(), 2u);
    EXPECT_EQ(pickable[0].number, front);
}

TEST_F(SimScreenCaptureTest, ARegionSourceTakesANewPictureOnEveryCall)
{
    const Screen primary = screens::all().front();
    // Screen-local points, origin bottom-left: the bottom-left 100 × 50.
    const FrameSource source = capture().regionSource(primary, {{0, 0}, {100, 50}});
    const QImage first = source();
    EXPECT_EQ(first.size(), QSize(200, 100));
    const QImage frozen = capture().freeze({primary}, {}).front().image;
    EXPECT_EQ(first, frozen.copy(0, 2 * (900 - 50), 200, 100));

    addPlainWindow({{0, 0}, {60, 60}}, Qt::green);
    const QImage second = source();
    EXPECT_EQ(QColor(second.pixel(10, 90)), QColor(Qt::green));

    server().setDisplayMissing(primary.displayID, true);
    EXPECT_EQ(failureOf([&] { source(); }), Kind::noDisplay);
}

TEST_F(SimScreenCaptureTest, AScrollingWindowShowsItsPageBetweenItsBarsAndTakesTheWheel)
{
    // Rows of one grey each, so a picture's row tells where the page is.
    const auto rows = [](int count, int first) {
        QImage picture(40, count, QImage::Format_RGB32);
        for (int y = 0; y < count; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), 40, qRgb(first + y, 0, 0));
        return picture;
    };
    SimScrollingContent scrolling;
    scrolling.header = rows(4, 250);
    scrolling.page = rows(200, 0);
    scrolling.footer = rows(2, 240);
    scrolling.wheelSpeed = 3;
    SimWindow window;
    window.ownerPid = sim().frontPid();
    window.frame = {{100, 100}, {20, 50}}; // 40 × 100 pixels: a viewport of 94 rows
    window.scrolling = scrolling;
    const std::uint32_t number = server().addWindow(window);
    const FrameSource source = capture().regionSource(screens::all().front(), window.frame);
    const auto redAt = [&](int y) { return qRed(source().pixel(5, y)); };
    EXPECT_EQ(redAt(0), 250);
    EXPECT_EQ(redAt(4), 0);
    EXPECT_EQ(redAt(99), 241);

    server().scrollWindow(number, 10);
    EXPECT_EQ(redAt(4), 20) << "10 points are 20 rows";
    EXPECT_TRUE(events::postScroll({110, 120}, 2));
    EXPECT_EQ(redAt(4), 32) << "a posted scroll moves by the window's own speed";
    EXPECT_FALSE(server().scrollAt({10, 10}, 5)) << "no window there";
    server().scrollWindow(number, 1000);
    EXPECT_EQ(redAt(4), 200 - 94) << "stops at the end";
    server().scrollWindow(number, -1000);
    EXPECT_EQ(redAt(4), 0) << "and at the top";
    EXPECT_EQ(redAt(0), 250) << "the bars stay";
}

TEST_F(SimScreenCaptureTest, TheDesktopPictureIsTheWallpaperUnderAKeyThatFollowsIt)
{
    const Screen primary = screens::all().front();
    const auto first = capture().desktopPicture(primary);
    ASSERT_TRUE(first);
    EXPECT_EQ(capture().desktopPicture(primary)->key, first->key);
    EXPECT_EQ(first->read().size(), QSize(2880, 1800));

    testing::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "Beach.png").string());
    QImage beach(64, 40, QImage::Format_RGB32);
    beach.fill(QColor(0, 128, 255));
    ASSERT_TRUE(beach.save(file));
    server().setWallpaperFile(primary.name, file);
    const auto fromFile = capture().desktopPicture(primary);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->key, QUrl::fromLocalFile(file).toString().toStdString());
    EXPECT_EQ(fromFile->read(), beach);

    server().clearWindows();
    const QImage frozen = capture().freeze({primary}, {}).front().image;
    EXPECT_EQ(QColor(frozen.pixel(1000, 1000)), QColor(0, 128, 255));
}

TEST_F(SimScreenCaptureTest, OwnGrabsShowOnlyThisAppsWindowsBackToFrontOverTransparency)
{
    const Screen primary = screens::all().front();
    server().clearWindows();
    addPlainWindow({{0, 0}, {1440, 900}}, Qt::red);
    Panel back(Qt::blue);
    Panel front(Qt::yellow);
    front.widget.move(200, 100);
    back.widget.show();
    front.widget.show();
    // Qt (100, 80) to (500, 240): around both panels, y down.
    const Rect area = screens::fromQt(QRectF(100, 80, 400, 160));

    const QImage picture = capture().grabOwn(primary, area);
    EXPECT_EQ(picture.size(), QSize(800, 320)) << "at the screen's scale";
    const auto at = [&](double x, double y) { return QColor::fromRgba(picture.pixel(int(2 * (x - 100)), int(2 * (y - 80)))); };
    EXPECT_EQ(at(150, 150), QColor(Qt::blue));
    EXPECT_EQ(at(250, 150), QColor(Qt::yellow)) << "the later window lies on top";
    EXPECT_EQ(at(350, 150), QColor(Qt::yellow));
    EXPECT_EQ(at(450, 150).alpha(), 0) << "other applications stay out";
    EXPECT_EQ(at(150, 90).alpha(), 0);
    EXPECT_EQ(at(150, 230).alpha(), 0);
}

TEST_F(SimScreenCaptureTest, DecoratedWindowsOfThisAppCarryAPaintedTitleBar)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Notes"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::green);
    window.setPalette(palette);
    window.setGeometry(300, 300, 200, 100);
    window.show();
    Panel panel(Qt::blue);
    panel.widget.show();

    const double bar = SimWindowServer::titleBarHeight;
    const QImage decorated = capture().grabWindow(std::uint32_t(window.winId()));
    EXPECT_EQ(decorated.size(), QSize(400, int(2 * (100 + bar))));
    EXPECT_EQ(QColor(decorated.pixel(200, int(2 * bar) + 100)), QColor(Qt::green));
    EXPECT_NE(QColor(decorated.pixel(200, 10)), QColor(Qt::green)) << "the bar stands above the content";
    EXPECT_EQ(capture().grabWindow(std::uint32_t(panel.widget.winId())).size(), QSize(400, 200)) << "panels have none";

    const QImage own = capture().grabOwn(screens::all().front(), screens::fromQt(QRectF(300, 300 - bar, 200, 100 + bar)));
    EXPECT_EQ(own.size(), decorated.size());
    EXPECT_EQ(own.pixel(200, 10), decorated.pixel(200, 10));
}

} // namespace
} // namespace quillmere::desktop
