#include "app/base/HotKey.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;

class HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    static SimDesktop& sim() { return SimDesktop::shared(); }
};

TEST_F(HotKeyTest, IdsCountUpAndARefusalUsesOneUp)
{
    const auto grabber = sim().addApplication("Grabber", "com.example.grabber");
    sim().takeChord(grabber, keycode::k, carbon::cmdKey);

    auto first = HotKey::create({keycode::a, modifier::command, "a"}, [] {});
    auto second = HotKey::create({keycode::b, modifier::command, "b"}, [] {});
    auto third = HotKey::create({keycode::c, modifier::command, "c"}, [] {});
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->id(), first->id() + 1);
    EXPECT_EQ(third->id(), first->id() + 2);
    EXPECT_EQ(HotKey::create({keycode::k, modifier::command, "k"}, [] {}), nullptr);
    // Out-of-range key codes from a hand-edited file are refused, not fatal.
    EXPECT_EQ(HotKey::create({-3, modifier::command, "?"}, [] {}), nullptr);
    auto fifth = HotKey::create({keycode::d, modifier::command, "d"}, [] {});
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->id(), first->id() + 5);
}

TEST_F(HotKeyTest, PressingRunsTheActionOnALaterTurnAndNotAfterRelease)
{
    int runs = 0;
    auto hotKey = HotKey::create({keycode::j, modifier::option, "j"}, [&] { ++runs; });
    ASSERT_TRUE(hotKey);
    sim().pressKey(keycode::j, modifier::option);
    sim().deliverPostedEvents();
    EXPECT_EQ(runs, 0);
    QTest::qWait(0);
    EXPECT_EQ(runs, 1);

    // Pressed, then released before the action's turn: nothing runs.
    sim().pressKey(keycode::j, modifier::option);
    sim().deliverPostedEvents();
    hotKey.reset();
    QTest::qWait(0);
    sim().pressKey(keycode::j, modifier::option);
    QTest::qWait(0);
    QTest::qWait(0);
    EXPECT_EQ(runs, 1);
    // The chord is free again.
    EXPECT_TRUE(HotKey::create({keycode::j, modifier::option, "j"}, [] {}));
}

} // namespace
} // namespace quillmere
