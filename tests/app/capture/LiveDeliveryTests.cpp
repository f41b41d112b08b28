#include "app/base/Preferences.h"
#include "app/base/ShortcutAction.h"
#include "app/main/AppDelegate.h"
#include "core/history/ClipStore.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Backend.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

// The whole app under a real X server: a full-screen capture lands on the X
// clipboard, in the history and in the capture folder.

namespace quillmere {
namespace {

// What another client pastes: the clipboard's PNG, read by xclip.
QByteArray pastedPng()
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", "image/png"});
    if (!xclip.waitForStarted(5000))
        return {};
    // Our own process serves the selection meanwhile.
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return {};
    return xclip.readAllStandardOutput();
}

TEST(LiveDeliveryChild, AFullScreenCaptureIsPastedRecordedAndSaved)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    const testing::TempDir dir;
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.store());
    Preferences& preferences = Preferences::shared();
    preferences.setCaptureSave(true);
    preferences.setCaptureFolder(dir.path() / "Shots");
    preferences.setCapturePreview(false);
    preferences.setCaptureSound(false);

    delegate.run(ShortcutAction::captureFullscreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.store()->count() == 1; }, 10000));
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "Shots"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "Shots")) {
        ++files;
        EXPECT_TRUE(entry.path().filename().string().starts_with("Quillmere "));
    }
    EXPECT_EQ(files, 1);

    const QByteArray png = pastedPng();
    const auto size = image::pngSize(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(size) << "the clipboard holds no PNG";
    EXPECT_EQ(*size, std::pair(1440, 900));
}

TEST(LiveDelivery, CapturesEndOnTheClipboardUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveDeliveryChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
