#include "platform/desktop/Backend.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/Xcb.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestPictures.h"

#include <xcb/composite.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// Screen grabs against a real X server: the parent tests start Xvfb (with
// openbox where windows matter) and run the child tests of this program in
// it; ImageMagick's display and xterm play the other applications.

namespace quillmere::desktop {
namespace {

using Kind = ScreenCaptureError::Kind;

using testing::patternPicture;

// Another X client, ended with the test.
class Peer {
public:
    Peer(const QString& program, const QStringList& arguments)
    {
        process_.start(program, arguments);
        process_.waitForStarted(5000);
    }
    ~Peer()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }
    std::int64_t pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// Shows a picture in a window of ImageMagick's display at the top-left corner.
std::unique_ptr<Peer> showPicture(const testing::TempDir& dir, const QImage& picture, const QString& name)
{
    const QString file = QString::fromStdString((dir.path() / (name.toStdString() + ".png")).string());
    picture.save(file);
    return std::make_unique<Peer>("display", QStringList{"-geometry", "+0+0", "-borderwidth", "0", "-title", name, file});
}

std::optional<WindowInfo> windowOf(std::int64_t pid, QSize atLeast = {2, 2})
{
    for (const WindowInfo& window : ScreenCapture::shared().windowList())
        if (window.ownerPid == pid && window.bounds.size.width >= atLeast.width() && window.bounds.size.height >= atLeast.height())
            return window;
    return std::nullopt;
}

QString runX(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// _NET_FRAME_EXTENTS of a client: left, right, top, bottom.
std::vector<int> frameExtents(std::uint32_t window)
{
    const QString line = runX("xprop", {"-id", QString::number(window), "_NET_FRAME_EXTENTS"});
    const QString values = line.section('=', 1).trimmed();
    std::vector<int> extents;
    for (const QString& value : values.split(','))
        extents.push_back(value.trimmed().toInt());
    return extents;
}

class Compositor {
public:
    // Owns the compositing selection and lets the server keep every
    // window's pixels off screen, as a compositing manager does.
    Compositor() : connection_(xcb::Connection::open())
    {
        xcb_connection_t* c = connection_->get();
        const xcb_window_t owner = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, connection_->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
            XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(c, owner, connection_->atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_composite_redirect_subwindows(c, connection_->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        xcb::sync(c);
    }

private:
    std::unique_ptr<xcb::Connection> connection_;
};

TEST(LiveGrabChild, AFullScreenGrabEqualsThePictureAnotherClientShowsFullScreen)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    const testing::TempDir dir;
    const auto all = screens::all();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].displayID, 0u);
    const QImage picture = patternPicture(QSize(1440, 900));
    const auto peer = showPicture(dir, picture, "pattern");

    QImage frozen;
    const bool equal = QTest::qWaitFor([&] {
        frozen = ScreenCapture::shared().freeze(all, {}).front().image;
        return frozen == picture;
    }, 10000);
    EXPECT_TRUE(equal);
    EXPECT_EQ(frozen.size(), QSize(1440, 900));
    EXPECT_EQ(frozen.format(), QImage::Format_RGB32);
    if (!equal)
        frozen.save(QString::fromStdString((dir.path() / "frozen.png").string()));

    // A rectangle in screen points, origin bottom-left: the bottom-left 300 × 200.
    const FrameSource source = ScreenCapture::shared().regionSource(all[0], {{0, 0}, {300, 200}});
    EXPECT_EQ(source(), picture.copy(0, 700, 300, 200));
    EXPECT_EQ(source(), picture.copy(0, 700, 300, 200));
}

TEST(LiveGrabChild, TheDesktopPictureIsTheRootPixmapWhileOneIsSet)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const Screen screen = screens::all().front();
    EXPECT_FALSE(ScreenCapture::shared().desktopPicture(screen));

    // Set a root picture as desktop-picture programs do.
    const auto connection = xcb::Connection::open();
    ASSERT_TRUE(connection);
    xcb_connection_t* c = connection->get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, connection->screen().root_depth, pixmap, connection->root(), 1440, 900);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t colour = 0x3366CC;
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t all{0, 0, 1440, 900};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, connection->root(), connection->atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb::sync(c);

    const auto desktop = ScreenCapture::shared().desktopPicture(screen);
    ASSERT_TRUE(desktop);
    EXPECT_NE(desktop->key.find(QString::number(pixmap, 16).rightJustified(8, '0').toStdString()), std::string::npos) << desktop->key;
    EXPECT_EQ(ScreenCapture::shared().desktopPicture(screen)->key, desktop->key);
    const QImage read = desktop->read();
    ASSERT_EQ(read.size(), QSize(1440, 900));
    EXPECT_EQ(QColor(read.pixel(700, 450)), QColor(0x33, 0x66, 0xCC));

    // The picture goes away with its pixmap: nothing to read, no crash.
    xcb_free_pixmap(c, pixmap);
    xcb::sync(c);
    EXPECT_TRUE(desktop->read().isNull());
}

TEST(LiveWindowsChild, TheWindowListShowsAnXtermFrameAndOwnerUnderOpenbox)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    Peer xterm("xterm", {"-geometry", "80x24+200+150", "-title", "peer"});
    std::optional<WindowInfo> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = windowOf(xterm.pid(), {100, 100})).has_value(); }, 10000));
    EXPECT_EQ(window->layer, 0);
    EXPECT_EQ(window->ownerName, "XTerm");
    EXPECT_FALSE(window->alpha);
    // The frame reaches beyond the client by openbox's extents; y is up.
    const std::vector<int> extents = frameExtents(window->number);
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0) << "openbox draws a title bar";
    const QString geometry = runX("xwininfo", {"-id", QString::number(window->number)});
    const int clientX = geometry.section("Absolute upper-left X:", 1).section('\n', 0, 0).trimmed().toInt();
    const int clientY = geometry.section("Absolute upper-left Y:", 1).section('\n', 0, 0).trimmed().toInt();
    EXPECT_EQ(window->bounds.minX(), clientX - extents[0]);
    EXPECT_EQ(window->bounds.maxY(), 900 - (clientY - extents[2]));

    // Ours are listed under our pid; the picker leaves them out.
    QWidget own;
    own.setGeometry(600, 500, 300, 200);
    own.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowOf(QCoreApplication::applicationPid(), {100, 100}).has_value(); }, 10000));
    const auto list = ScreenCapture::shared().windowList();
    EXPECT_EQ(list.front().ownerPid, QCoreApplication::applicationPid()) << "the newest window is in front";
    for (const WindowInfo& pickable : pickableWindows(list, QCoreApplication::applicationPid()))
        EXPECT_NE(pickable.ownerPid, QCoreApplication::applicationPid());
}

TEST(LiveWindowsChild, AWindowGrabHoldsThePeersPixelsAndCoveredPartsUnderACompositor)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const testing::TempDir dir;
    const QImage picture = patternPicture(QSize(320, 240));
    const auto peer = showPicture(dir, picture, "peer");
    std::optional<WindowInfo> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = windowOf(peer->pid(), {320, 240})).has_value(); }, 10000));
    // The window manager may still be settling the frame, its size a pixel
    // off for a moment: read its extents with each grab until all agree.
    std::vector<int> extents;
    QRect inside;
    QImage grabbed;
    const auto framed = [&] { return QSize(320 + extents[0] + extents[1], 240 + extents[2] + extents[3]); };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        extents = frameExtents(window->number);
        if (extents.size() != 4)
            return false;
        inside = QRect(extents[0], extents[2], 320, 240);
        grabbed = ScreenCapture::shared().grabWindow(window->number);
        return grabbed.copy(inside) == picture && grabbed.size() == framed() && frameExtents(window->number) == extents;
    }, 10000));
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_EQ(grabbed.size(), framed());

    // Under a compositor a covered window still shows all of itself.
    const Compositor compositor;
    Peer cover("xterm", {"-geometry", "20x10+40+60"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowOf(cover.pid(), {60, 60}).has_value(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ScreenCapture::shared().grabWindow(window->number).copy(inside) == picture;
    }, 10000));

    runX("xdotool", {"windowunmap", "--sync", QString::number(window->number)});
    EXPECT_THROW(ScreenCapture::shared().grabWindow(window->number), ScreenCaptureError);
    try {
        ScreenCapture::shared().grabWindow(0x7FFFFF);
    } catch (const ScreenCaptureError& error) {
        EXPECT_EQ(error.kind(), Kind::noWindow);
    }
}

TEST(LiveWindowsChild, OurWindowsStayOutOfFrozenScreensUnlessLetThroughAndComeBackQuietly)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const auto screen = screens::all().front();
    const auto panel = [](QColor colour, QRect geometry) {
        auto widget = std::make_unique<QWidget>();
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    };
    const auto passed = panel(QColor(255, 0, 255), QRect(100, 200, 200, 150));
    const auto hidden = panel(QColor(0, 255, 0), QRect(500, 200, 200, 150));
    hidden->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == hidden.get(); }, 5000));
    const QPoint passedMiddle = passed->geometry().center();
    const QPoint hiddenMiddle = hidden->geometry().center();
    const QRect hiddenPlace = hidden->geometry();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage now = ScreenCapture::shared().freeze({screen}, {passed.get(), hidden.get()}).front().image;
        return QColor(now.pixel(hiddenMiddle)) == QColor(0, 255, 0) && QColor(now.pixel(passedMiddle)) == QColor(255, 0, 255);
    }, 10000));

    const QImage frozen = ScreenCapture::shared().freeze({screen}, {passed.get()}).front().image;
    EXPECT_EQ(QColor(frozen.pixel(passedMiddle)), QColor(255, 0, 255));
    EXPECT_NE(QColor(frozen.pixel(hiddenMiddle)), QColor(0, 255, 0));
    frozen.save("/tmp/quillmere-live-frozen.png");

    EXPECT_TRUE(hidden->isVisible());
    QTest::qWait(300);
    EXPECT_EQ(hidden->geometry(), hiddenPlace);
    EXPECT_EQ(QApplication::activeWindow(), hidden.get());
}

TEST(LiveScreenCapture, GrabsScreensWindowsAndDesktopPicturesUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    for (const char* tool : {"display", "xprop"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveGrabChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

TEST(LiveScreenCapture, ListsAndGrabsOtherWindowsUnderOpenbox)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    for (const char* tool : {"display", "xterm", "xprop", "xwininfo", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/setup.sh installs it)";
    const testing::XServer server({.size = {1440, 900}, .windowManager = true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveWindowsChild.*", 120000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
