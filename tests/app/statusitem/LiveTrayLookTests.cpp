#include "app/kit/BitmapImage.h"
#include "app/statusitem/MenuBarIcon.h"
#include "core/capture/ScreenColor.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/LiveStatusBar.h"
#include "platform/desktop/live/TrayImages.h"
#include "platform/desktop/live/Xcb.h"
#include "tests/support/LiveX.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

// The app's glyph docked in trayer under Xvfb, on trayer's own light tray
// and on a dark one: it has to stand out on both.

namespace quillmere {
namespace {

using namespace std::chrono_literals;

constexpr const char* shadeVariable = "QUILLMERE_TRAY_SHADE";
// trayer's strip: the top right corner of the 1440-pixel screen.
const QRect trayStrip(1440 - 120, 0, 120, 24);

ScreenColor colourAt(const Bitmap& picture, int x, int y)
{
    return ScreenColor::fromImage(picture, Point{double(x), double(y)}).value_or(ScreenColor{});
}

struct Look {
    ScreenColor tray;
    ScreenColor glyph;
    double ratio = 1;
};

// The tray is what the strip shows beside the icon; the glyph is what the
// tenth of the icon's pixels that stand out most show, so that its solid
// parts count and its soft edges do not.
Look lookOf(const QImage& screen, const QRect& icon)
{
    const Bitmap picture = toBitmap(screen.convertToFormat(QImage::Format_ARGB32));
    std::vector<ScreenColor> beside;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = trayStrip.left(); x < icon.left(); ++x)
            beside.push_back(colourAt(picture, x, y));
    Look look;
    if (beside.empty())
        return look;
    const auto byLuminance = [](const ScreenColor& a, const ScreenColor& b) { return a.luminance() < b.luminance(); };
    std::nth_element(beside.begin(), beside.begin() + beside.size() / 2, beside.end(), byLuminance);
    look.tray = beside[beside.size() / 2];

    std::vector<ScreenColor> inside;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            inside.push_back(colourAt(picture, x, y));
    std::sort(inside.begin(), inside.end(),
        [&](const ScreenColor& a, const ScreenColor& b) { return a.contrast(look.tray) > b.contrast(look.tray); });
    inside.resize(std::max<std::size_t>(1, inside.size() / 10));
    std::nth_element(inside.begin(), inside.begin() + inside.size() / 2, inside.end(), byLuminance);
    look.glyph = inside[inside.size() / 2];
    look.ratio = look.glyph.contrast(look.tray);
    return look;
}

TEST(LiveTrayLookChild, TheAppsGlyphStandsOutOnTheTray)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const QString shade = qEnvironmentVariable(shadeVariable);
    ASSERT_TRUE(shade == "light" || shade == "dark") << shade.toStdString();
    desktop::LiveStatusBar bar(0ms);
    auto* item = dynamic_cast<desktop::LiveStatusItem*>(bar.statusItem(desktop::statusItemLength::square));
    ASSERT_TRUE(item);
    item->setImage(MenuBarIcon::image(qApp->devicePixelRatio()), true);
    item->setToolTip("Quillmere");

    // Docked, the icon takes the ink that stands out on this tray.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->frame() && item->ink(); }, 10000)) << "never docked and inked";
    const QColor ink = shade == "light" ? desktop::darkTrayInk : desktop::lightTrayInk;
    EXPECT_EQ(*item->ink(), ink);
    QImage inkSample(1, 1, QImage::Format_ARGB32);
    inkSample.fill(ink);
    const ScreenColor inked = colourAt(toBitmap(inkSample), 0, 0);

    const desktop::Screen screen = desktop::screens::all().front();
    QImage shot;
    QRect icon;
    Look look;
    // The tray may lay its icons out once more, and the icon shows the
    // ink once it has repainted: measure where it ends up, in its ink.
    const bool showsTheInk = QTest::qWaitFor([&] {
        icon = desktop::screens::toQt(*item->frame());
        shot = desktop::ScreenCapture::shared().freeze({screen}, {}).front().image;
        look = lookOf(shot, icon);
        return trayStrip.contains(icon) && look.glyph.contrast(inked) < 1.1;
    }, 5000);
    EXPECT_TRUE(showsTheInk) << "shows " << look.glyph.hex() << " for " << inked.hex();
    std::cout << "[contrast] " << shade.toStdString() << " tray: glyph " << look.glyph.hex() << " on " << look.tray.hex()
              << ", " << look.ratio << ":1" << std::endl;
    EXPECT_TRUE(trayStrip.contains(icon)) << icon.x() << "," << icon.y();
    EXPECT_GE(look.ratio, 3.0);
    if (const QString folder = qEnvironmentVariable("QUILLMERE_SHOTS"); !folder.isEmpty()) {
        // Four times as large, pixel for pixel, to be seen.
        shot.copy(trayStrip).scaled(trayStrip.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QDir(folder).filePath("tray-" + shade + ".png"));
    }
}

TEST(LiveTrayLook, TheAppsGlyphStandsOutOnALightAndOnADarkTray)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("trayer").isEmpty()) << "trayer is missing (scripts/setup.sh installs it)";
    const QStringList placed{"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "24"};
    struct Tray {
        QString shade;
        QStringList look;
    };
    for (const Tray& tray : {Tray{"light", {}}, Tray{"dark", {"--transparent", "true", "--alpha", "0", "--tint", "0x202428"}}}) {
        SCOPED_TRACE(tray.shade.toStdString());
        testing::XServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        server.start("trayer", placed + tray.look);
        const auto connection = desktop::xcb::Connection::open(qPrintable(server.display()));
        ASSERT_TRUE(connection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop::xcb::selectionOwner(*connection, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000))
            << "trayer did not take the tray";
        QProcessEnvironment extra;
        extra.insert(shadeVariable, tray.shade);
        const testing::ChildRun child = testing::runLiveChild(server, "LiveTrayLookChild.*", 60000, extra);
        EXPECT_TRUE(child.passed()) << child.output.toStdString();
        if (const auto at = child.output.indexOf("[contrast]"); at >= 0)
            std::cout << child.output.mid(at, child.output.indexOf('\n', at) - at).toStdString() << std::endl;
    }
}

} // namespace
} // namespace quillmere
