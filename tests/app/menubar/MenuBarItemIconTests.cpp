#include "app/menubar/MenuBarItemIcon.h"

#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace quillmere {
namespace {

using desktop::SimDesktop;

MenuBarLayout::Item systemItem(std::string title, std::string owner = "Control Center")
{
    return {1, std::move(owner), std::string("com.apple.controlcenter"), std::move(title), {}};
}

void expectHsv(const QColor& colour, double hue, double saturation, double brightness)
{
    EXPECT_NEAR(colour.hsvHueF(), hue, 0.01);
    EXPECT_NEAR(colour.hsvSaturationF(), saturation, 0.01);
    EXPECT_NEAR(colour.valueF(), brightness, 0.01);
}

class MenuBarItemIconTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    void TearDown() override { SimDesktop::shared().reset(); }
};

TEST_F(MenuBarItemIconTest, SystemLabelsNameTheirSymbolsInTableOrder)
{
    struct Case {
        std::string title;
        std::string owner;
        std::optional<std::string> symbol;
    };
    const std::vector<Case> cases{
        {"Wi-Fi", "Control Center", "wifi"},
        {"WI\u2011FI", "Control Center", "wifi"},
        {"Battery 80 %", "Control Center", "battery.100percent"},
        {"蓝牙", "Control Center", "dot.radiowaves.left.and.right"},
        {"Sound, Clock", "Control Center", "speaker.wave.2.fill"},
        {"Spotlight Search", "Spotlight", "magnifyingglass"},
        {"ABC", "TextInputMenuAgent", "keyboard"},
        {"Mystery", "Control Center", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuBarItemIcon::systemSymbol(systemItem(c.title, c.owner)), c.symbol) << c.title;
    EXPECT_EQ(MenuBarItemIcon::systemSymbol({1, "Coconut", std::string("com.example.coconut"), "Battery", {}}),
        std::nullopt)
        << "only the system's hosts get symbols";
}

TEST_F(MenuBarItemIconTest, TintsFromTheHueTableOrTheDefault)
{
    expectHsv(MenuBarItemIcon::tint(systemItem("Wi-Fi")), 0.58, 0.62, 0.92);
    expectHsv(MenuBarItemIcon::tint(systemItem("Battery")), 0.36, 0.62, 0.92);
    expectHsv(MenuBarItemIcon::tint(systemItem("Display")), 0.62, 0.62, 0.92);
    const MenuBarLayout::Item unknown{2, "Ghost", std::string("com.example.ghost"), std::nullopt, {}};
    EXPECT_EQ(MenuBarItemIcon::appIcon(unknown), std::nullopt);
    expectHsv(MenuBarItemIcon::tint(unknown), 0.62, 0.6, 1);
}

TEST_F(MenuBarItemIconTest, ApplicationsAreFoundByNameBundleOrProcess)
{
    auto& sim = SimDesktop::shared();
    const std::int64_t agent = sim.addApplication("Agent", "com.example.agent.helper");
    sim.application(agent)->bundlePath = "/Applications/Main.app/Contents/Library/LoginItems/Agent.app";
    const MenuBarLayout::Item byProcess{MenuBarItems::accessibilityNumber(agent, 0), "Agent", std::nullopt, std::nullopt, {}};
    EXPECT_EQ(MenuBarItemIcon::appPath(byProcess), "/Applications/Main.app");

    EXPECT_EQ(MenuBarItemIcon::runningApp("   "), std::nullopt);
    const std::int64_t hidden = sim.addApplication("Daemon", "com.example.daemon", desktop::ActivationPolicy::prohibited);
    (void)hidden;
    EXPECT_EQ(MenuBarItemIcon::runningApp("daemon"), std::nullopt);
    const std::int64_t system = sim.addApplication("Keychain", "com.apple.keychain");
    sim.application(system)->bundlePath = "/System/Applications/Keychain.app";
    EXPECT_EQ(MenuBarItemIcon::runningApp("Keychain"), std::nullopt);
    sim.addApplication("Weather", "com.example.weather");
    EXPECT_EQ(MenuBarItemIcon::runningApp(" weather "), "/Applications/Weather.app");
    EXPECT_EQ(MenuBarItemIcon::appPath(systemItem("Weather, 12°")), "/Applications/Weather.app")
        << "a system item named after an application";
    EXPECT_EQ(MenuBarItemIcon::enclosingApp("/usr/bin/tool"), std::nullopt);
}

QImage filled(const QColor& colour)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST_F(MenuBarItemIconTest, VividColourOfAnIcon)
{
    EXPECT_EQ(MenuBarItemIcon::vividColor(filled(Qt::transparent)), std::nullopt);
    EXPECT_EQ(MenuBarItemIcon::vividColor(filled(QColor(255, 0, 0, 100))), std::nullopt) << "half opaque at most";
    QImage blackAndWhite = filled(Qt::white);
    QPainter(&blackAndWhite).fillRect(0, 0, 16, 32, Qt::black);
    expectHsv(*MenuBarItemIcon::vividColor(blackAndWhite), 0.62, 0.45, 0.95);
    const QColor red = *MenuBarItemIcon::vividColor(filled(QColor(200, 40, 40)));
    EXPECT_NEAR(red.hsvHueF(), 0, 0.01);
    EXPECT_GE(red.hsvSaturationF(), 0.6);
    EXPECT_GE(red.valueF(), 0.9);
}

TEST_F(MenuBarItemIconTest, PicturesFillTheirSquare)
{
    auto& sim = SimDesktop::shared();
    const std::int64_t coloured = sim.addApplication("Painter", "com.example.painter");
    sim.application(coloured)->icon = QIcon(QPixmap::fromImage(filled(QColor(30, 160, 60))));
    const MenuBarLayout::Item withIcon{3, "Painter", std::string("com.example.painter"), std::nullopt, {}};
    const QImage icon = MenuBarItemIcon::picture(withIcon, 32, 2).toImage();
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(QColor(icon.pixel(32, 32)), QColor(30, 160, 60));
    EXPECT_NEAR(MenuBarItemIcon::tint(withIcon).hsvHueF(), QColor(30, 160, 60).hsvHueF(), 0.02);

    const QImage tile = MenuBarItemIcon::picture(systemItem("Wi-Fi"), 32, 1).toImage();
    EXPECT_GT(qAlpha(tile.pixel(4, 16)), 150) << "the tinted tile";
    EXPECT_EQ(qAlpha(tile.pixel(0, 0)), 0) << "rounded corners";
    const QImage dashed = MenuBarItemIcon::picture({4, "Ghost", std::string("x.y"), std::nullopt, {}}, 32, 1).toImage();
    EXPECT_EQ(qAlpha(dashed.pixel(1, 16)), 0) << "only the dashed symbol";
}

QImage solid(int side, const QColor& colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(MenuBarItemBitmaps, TheSmallestThatNeedsNoEnlargingElseTheLargest)
{
    const std::vector<QImage> bitmaps{solid(32, Qt::green), solid(16, Qt::red), QImage(), solid(64, Qt::blue)};
    struct Case {
        int pixels;
        int side;
    };
    for (const Case c : {Case{8, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{48, 64}, Case{200, 64}})
        EXPECT_EQ(MenuBarItemIcon::bestBitmap(bitmaps, c.pixels)->width(), c.side) << c.pixels << " pixels";
    EXPECT_EQ(MenuBarItemIcon::bestBitmap({}, 16), nullptr);
    EXPECT_EQ(MenuBarItemIcon::bestBitmap({QImage()}, 16), nullptr);
}

// An icon theme of one picture in a folder of the test's own.
class PrivateIconTheme {
public:
    explicit PrivateIconTheme(const QColor& colour)
        : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName())
    {
        const std::filesystem::path theme = dir_.path() / "quillmere-test";
        std::filesystem::create_directories(theme / "48x48" / "apps");
        QFile index(QString::fromStdString((theme / "index.theme").string()));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Quillmere test\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        picture_ = QString::fromStdString((theme / "48x48" / "apps" / "probe-glyph.png").string());
        EXPECT_TRUE(solid(48, colour).save(picture_));
        QIcon::setThemeSearchPaths({QString::fromStdString(dir_.path().string())});
        QIcon::setThemeName("quillmere-test");
    }
    ~PrivateIconTheme()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }
    // The picture's own file.
    const QString& picture() const { return picture_; }

private:
    testing::TempDir dir_;
    QStringList paths_;
    QString name_;
    QString picture_;
};

TEST_F(MenuBarItemIconTest, AnItemsPublishedPictureStandsInForAMissingApplicationIcon)
{
    auto& sim = SimDesktop::shared();
    auto& bar = sim.statusBar();
    const PrivateIconTheme theme(QColor(240, 150, 0));
    // Applications without an icon of their own.
    const std::int64_t bitmaps = sim.addApplication("Bitmaps", "com.example.bitmaps");
    const std::int64_t named = sim.addApplication("Named", "com.example.named");
    const std::int64_t path = sim.addApplication("Path", "com.example.path");
    const std::int64_t unknown = sim.addApplication("Unknown", "com.example.unknown");
    bar.addExtra({.pid = bitmaps, .description = "Bitmaps",
        .picture = {{solid(16, QColor(200, 0, 0)), solid(64, QColor(0, 0, 200)), solid(32, QColor(0, 160, 0))}}});
    bar.addExtra({.pid = named, .description = "Named", .picture = {{}, std::string("probe-glyph")}});
    bar.addExtra({.pid = path, .description = "Path", .picture = {{}, theme.picture().toStdString()}});
    bar.addExtra({.pid = unknown, .description = "Unknown name", .picture = {{}, std::string("no-such-glyph")}});
    const auto items = MenuBarItems::all();
    const auto of = [&](std::int64_t pid) {
        for (const auto& item : items)
            if (MenuBarItems::processOf(item.windowID) == pid)
                return item;
        ADD_FAILURE() << "no item of " << pid;
        return MenuBarLayout::Item{};
    };
    const auto centre = [](const MenuBarLayout::Item& item, double size, double ratio) {
        const QImage image = MenuBarItemIcon::picture(item, size, ratio).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    ASSERT_EQ(MenuBarItemIcon::appIcon(of(bitmaps)), std::nullopt);
    EXPECT_EQ(centre(of(bitmaps), 16, 1), QColor(200, 0, 0)) << "16 pixels: the 16-pixel bitmap";
    EXPECT_EQ(centre(of(bitmaps), 24, 1), QColor(0, 160, 0)) << "24 pixels: the 32-pixel bitmap, made smaller";
    EXPECT_EQ(centre(of(bitmaps), 24, 2), QColor(0, 0, 200)) << "48 pixels: the 64-pixel bitmap";
    EXPECT_EQ(centre(of(named), 24, 2), QColor(240, 150, 0)) << "a name from the icon theme";
    // A path is no theme name: the file is not opened, the dashed symbol shows.
    const QImage byPath = MenuBarItemIcon::picture(of(path), 32, 1).toImage();
    EXPECT_EQ(qAlpha(byPath.pixel(1, 16)), 0);
    EXPECT_NE(byPath.pixelColor(16, 16), QColor(240, 150, 0));
    const QImage notFound = MenuBarItemIcon::picture(of(unknown), 32, 1).toImage();
    EXPECT_EQ(qAlpha(notFound.pixel(1, 16)), 0) << "only the dashed symbol";

    // An application's own icon comes first.
    const std::int64_t painter = sim.addApplication("Painter", "com.example.painter");
    sim.application(painter)->icon = QIcon(QPixmap::fromImage(filled(QColor(30, 160, 60))));
    bar.addExtra({.pid = painter, .description = "Brush", .picture = {{solid(64, QColor(0, 0, 200))}}});
    for (const auto& item : MenuBarItems::all())
        if (MenuBarItems::processOf(item.windowID) == painter)
            EXPECT_EQ(centre(item, 32, 2), QColor(30, 160, 60));
}

TEST_F(MenuBarItemIconTest, AProgramTheWorkspaceDoesNotListIsFoundWhereItIsInstalled)
{
    // A tray-only program's item carries the identifier of its desktop entry.
    const auto folder = std::filesystem::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "applications";
    std::filesystem::create_directories(folder);
    const testing::TempDir pictures;
    const QString icon = QString::fromStdString((pictures.path() / "probe.png").string());
    ASSERT_TRUE(solid(48, QColor(0, 120, 220)).save(icon));
    QFile entry(QString::fromStdString((folder / "org.example.TrayProbe.desktop").string()));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(("[Desktop Entry]\nType=Application\nName=Tray Probe\nExec=tray-probe\nIcon=" + icon + "\n").toUtf8());
    entry.close();

    const MenuBarLayout::Item docked{9001, "Tray Probe", std::string("org.example.TrayProbe"), std::nullopt, {}};
    EXPECT_EQ(MenuBarItemIcon::appPath(docked), entry.fileName().toStdString());
    const QImage picture = MenuBarItemIcon::picture(docked, 32, 1).toImage();
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(0, 120, 220));
    std::filesystem::remove(folder / "org.example.TrayProbe.desktop");
}

} // namespace
} // namespace quillmere
