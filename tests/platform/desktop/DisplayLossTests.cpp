#include "platform/desktop/Backend.h"
#include "platform/desktop/DisplayLoss.h"
#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdio>

// The X server going away under the app: the loss is told once from the
// event loop, and neither Qt nor Xlib ends the process on the spot.

namespace quillmere::desktop {
namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Runs on the server its parent ends once it has said it is ready.
TEST(DisplayLossChild, TheLossIsToldOnceAndNothingEndsTheProcessMeanwhile)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    DisplayLoss loss;
    QSignalSpy lost(&loss, &DisplayLoss::lost);
    QTest::qWait(200);
    EXPECT_FALSE(DisplayLoss::displayGone());
    EXPECT_EQ(lost.count(), 0);
    say("READY");

    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() > 0; }, 10000)) << "the loss was not told";
    EXPECT_TRUE(DisplayLoss::displayGone());
    // Qt's own reading of the connection would have ended the process by now.
    QTest::qWait(300);
    EXPECT_EQ(lost.count(), 1);

    // Xlib noticing too, as on the way out, leaves the process running.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->display());
    XSync(x11->display(), False);
    say("still running after Xlib saw the display go");
}

TEST(DisplayLoss, ALostServerIsToldWithoutEndingTheProcess)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcess child;
    QProcessEnvironment environment = server.environment();
    environment.insert("QUILLMERE_LIVE_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DisplayLossChild.*"});
    QByteArray output;
    const bool ready = QTest::qWaitFor([&] { return (output += child.readAll()).contains("READY\n"); }, 30000);
    server.kill();
    const bool ended = child.waitForFinished(30000);
    output += child.readAll();
    ASSERT_TRUE(ready) << output.toStdString();
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(output.contains("still running after Xlib saw the display go")) << output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
