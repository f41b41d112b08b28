#include "app/capture/CaptureController.h"
#include "app/capture/TextTools.h"
#include "app/capture/TextToolsPanel.h"
#include "app/main/AppDelegate.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The text tools under a real X server: no translation is offered there,
// and the copies reach other programs through the X clipboard.

namespace quillmere {
namespace {

QString pastedText()
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    if (!xclip.waitForStarted(5000))
        return {};
    // Our own process serves the selection meanwhile.
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return {};
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

TEST(LiveTextToolsChild, SayTranslationIsMissingAndCopyToTheXClipboard)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    CaptureController* capture = delegate.captureController();
    ASSERT_TRUE(capture);

    QImage picture(700, 140, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(28);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(QPointF(24, 60), QStringLiteral("Quillmere notes"));
    }
    capture->showTextTools(picture, *desktop::screens::main());
    TextTools* view = capture->textTools().view();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->lines().has_value(); }, 30000));
    ASSERT_FALSE(view->lines()->empty());
    EXPECT_FALSE(view->translation());
    EXPECT_TRUE(view->unavailable()->isVisible());
    EXPECT_EQ(view->unavailable()->text(), "Translation is not available on this system");

    view->copyEnglish()->click();
    EXPECT_EQ(pastedText(), QString::fromStdString(view->lines()->front().text));
}

TEST(LiveTextTools, UnderXvfbTheCopiesArePastableElsewhere)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveTextToolsChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
