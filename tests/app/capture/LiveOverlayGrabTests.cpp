#include "app/capture/CaptureController.h"
#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionSession.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"

#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// The selection overlay on a real X server holds the keyboard and the
// pointer: another client's text field, even one stacked above the
// overlay, hears no key and no click until the overlay ends, whichever way
// it ends.

namespace quillmere {
namespace {

using namespace testing::live;

constexpr const char* peerTitle = "Overlay peer";
// The field's middle, in the X server's pixels.
constexpr int fieldX = 400;
constexpr int fieldY = 120;

TEST(LiveOverlayPeer, TextField)
{
    if (!qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP() << "the text field another live test starts";
    serveTextField(peerTitle, QRect(100, 100, 600, 40));
}

class LiveOverlayGrabChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(desktop::backend(), desktop::Backend::live);
        ASSERT_TRUE(peer.start()) << "the text field did not show";
    }

    // Raises the peer above every window, the overlay's included: without a
    // window manager the server stacks it as asked.
    static void raisePeer() { ASSERT_TRUE(xdotool({"search", "--sync", "--name", peerTitle, "windowraise"})); }
    static void clickField()
    {
        ASSERT_TRUE(xdotool({"mousemove", QString::number(fieldX), QString::number(fieldY), "click", "1"}));
    }
    // Letters the overlay has no use for.
    static void type(const char* word) { ASSERT_TRUE(xdotool({"type", "--delay", "20", word})); }

    bool fieldHears(int clicks, const QString& text)
    {
        return QTest::qWaitFor([&] { return peer.read(), peer.clicks() == clicks && peer.text() == text; }, 3000);
    }
    // Nothing reached the field in a settling pause.
    bool fieldHeardNothing()
    {
        QTest::qWait(400);
        peer.read();
        return peer.clicks() == 0 && peer.text().isEmpty();
    }
    std::string field() const
    {
        return std::to_string(peer.clicks()) + " clicks, \"" + peer.text().toStdString() + "\"";
    }

    TextFieldPeer peer{"LiveOverlayPeer.TextField"};
};

TEST_F(LiveOverlayGrabChild, NoKeyOrClickReachesAnotherClientWhileTheOverlayIsUp)
{
    CaptureController controller;
    std::optional<QImage> delivered;
    controller.setFinishImage([&](QImage picture, CaptureContext) { delivered = std::move(picture); });
    controller.captureArea();
    ASSERT_TRUE(controller.session());
    SelectionSession& session = *controller.session();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.hasKeyboard() && session.hasPointer(); }, 3000))
        << "keyboard " << session.hasKeyboard() << ", pointer " << session.hasPointer();
    raisePeer();
    type("xyz");
    EXPECT_TRUE(fieldHeardNothing()) << field();
    EXPECT_TRUE(controller.session()) << "letters with no use leave the overlay up";

    // A click where the field shows is the overlay's: a plain click takes the whole screen.
    clickField();
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 3000)) << "the overlay did not hear the click";
    EXPECT_TRUE(fieldHeardNothing()) << field();

    // Ended, it lets the keyboard and the pointer go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.session() && !controller.busy(); }, 3000));
    clickField();
    type("abc");
    EXPECT_TRUE(fieldHears(1, "abc")) << field();
}

TEST_F(LiveOverlayGrabChild, ASessionDroppedBeforeItEndedLetsThePointerGo)
{
    // The ruler measures a click and stays open.
    auto session = std::make_unique<SelectionSession>(
        screenCapturer::capture(desktop::screens::all()), std::vector<desktop::WindowInfo>{}, SelectionMode::ruler,
        true, QStringLiteral("Drag to capture an area"), std::nullopt, [](Selection) {});
    session->begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->hasKeyboard() && session->hasPointer(); }, 3000))
        << "keyboard " << session->hasKeyboard() << ", pointer " << session->hasPointer();
    raisePeer();
    clickField();
    EXPECT_TRUE(fieldHeardNothing()) << field();
    ASSERT_FALSE(session->isFinished());

    // Its owner lets go of it unfinished, as on an error.
    session.reset();
    clickField();
    type("abc");
    EXPECT_TRUE(fieldHears(1, "abc")) << field();
}

TEST(LiveOverlayGrab, KeysAndClicksStayInTheOverlayUnderXvfb)
{
    if (::quillmere::testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveOverlayGrabChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
