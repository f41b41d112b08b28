#include "app/base/L.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Popover.h"
#include "app/welcome/WelcomeModel.h"
#include "app/welcome/WelcomeView.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Session.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/support/LiveX.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The Welcome window's permission rows on a real X server: everything is
// there in an X11 session; in a Wayland one (XWayland's part played by
// Xvfb) keys and screen grabs are not, and each row's button says why.

namespace quillmere {
namespace {

QString popoverText()
{
    Popover* popover = permission_help::shown();
    if (!popover || !popover->isVisible())
        return {};
    auto* text = qobject_cast<QLabel*>(popover->content());
    return text ? text->text() : QString();
}

TEST(LiveWelcomeChild, PermissionRowsShowWhatTheSessionGives)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    testing::ShellFixture shell;
    shell.start();
    WelcomeModel model;
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    if (!desktop::session::isWayland()) {
        EXPECT_TRUE(model.screen());
        EXPECT_TRUE(model.accessibility()) << "XTest and XInput 2.2 are there";
        EXPECT_FALSE(view.allowButton(0)->isVisible());
        EXPECT_FALSE(view.allowButton(1)->isVisible());
        return;
    }
    EXPECT_FALSE(model.screen());
    EXPECT_FALSE(model.accessibility());
    const QString explanation = localizedString(*shell.localization, desktop::session::x11RequiredNotice, {});
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(view.allowButton(row)->isVisible());
        QTest::mouseClick(view.allowButton(row), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popoverText() == explanation; }, 3000)) << popoverText().toStdString();
        if (Popover* popover = permission_help::shown())
            popover->close();
    }
    model.refresh();
    EXPECT_FALSE(model.accessibility()) << "asking changes nothing the session does not give";
}

void runChild(const QString& sessionType)
{
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcessEnvironment session;
    session.insert("XDG_SESSION_TYPE", sessionType);
    if (sessionType == "wayland")
        session.insert("WAYLAND_DISPLAY", "wayland-0");
    const testing::ChildRun child = testing::runLiveChild(server, "LiveWelcomeChild.*", 60000, session);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

TEST(LiveWelcome, UnderX11NothingIsMissing)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    runChild("x11");
}

TEST(LiveWelcome, UnderWaylandEachRowSaysAnXorgSessionIsNeeded)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    runChild("wayland");
}

} // namespace
} // namespace quillmere
