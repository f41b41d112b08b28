#include "app/menubar/MenuBarItemIcon.h"

#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
} // namespace quillmere
