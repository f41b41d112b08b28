#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/live/KeyMap.h"

#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

#include <memory>

// The X keyboard snapshot from real XKB keymaps (the xkb-data files), no
// server needed: keys by position, characters by layout.

namespace quillmere::desktop::live {
namespace {

struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

class KeyMapTest : public ::testing::Test {
protected:
    // The layout with the modifier map X servers set up by default.
    std::shared_ptr<const KeyMap> map(const char* layout, const char* variant = "", std::uint32_t group = 0)
    {
        const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
        keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap_)
            return nullptr;
        KeyMap::ModifierKeycodes modifiers;
        const auto put = [&](int bit, const char* name) {
            modifiers[bit].push_back(static_cast<std::uint8_t>(xkb_keymap_key_by_name(keymap_.get(), name)));
        };
        put(0, "LFSH");
        put(0, "RTSH");
        put(1, "CAPS");
        put(2, "LCTL");
        put(2, "RCTL");
        put(3, "LALT");
        put(4, "NMLK");
        put(6, "LWIN");
        return KeyMap::build(keymap_.get(), modifiers, group);
    }

    std::unique_ptr<xkb_context, ContextDeleter> context_{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap_;
};

TEST_F(KeyMapTest, KeysAreKnownByPositionWhateverTheLayoutPrintsOnThem)
{
    struct Case {
        const char* layout;
        const char* variant;
        int keyCode;
        const char* plain;
        const char* shifted;
    };
    const Case cases[] = {
        {"us", "", keycode::c, "c", "C"},
        {"us", "", keycode::digit2, "2", "@"},
        {"de", "", keycode::y, "z", "Z"},
        {"de", "", keycode::z, "y", "Y"},
        {"de", "", keycode::semicolon, "ö", "Ö"},
        {"de", "", keycode::digit2, "2", "\""},
        {"us", "dvorak", keycode::period, "v", "V"},
        {"us", "", keycode::deleteKey, "\x7f", "\x7f"},
        {"us", "", keycode::returnKey, "\r", "\r"},
    };
    for (const Case& test : cases) {
        const auto keys = map(test.layout, test.variant);
        ASSERT_TRUE(keys) << test.layout;
        EXPECT_EQ(keys->layout().translate(test.keyCode), test.plain) << test.layout << " " << test.keyCode;
        EXPECT_EQ(keys->layout().translate(test.keyCode, true), test.shifted) << test.layout << " " << test.keyCode;
        const auto x = keys->xKeycode(test.keyCode);
        ASSERT_TRUE(x);
        EXPECT_EQ(keys->keyCode(*x), test.keyCode);
    }
    // The key that types "v", for ⌘V: where Dvorak puts it.
    EXPECT_EQ(map("us", "dvorak")->layout().keyCodeTyping("v"), keycode::period);
    EXPECT_EQ(map("de")->layout().keyCodeTyping("z"), keycode::y);
}

TEST_F(KeyMapTest, ModifiersMapBetweenXStatesAndThePlatformsFlags)
{
    const auto keys = map("us");
    ASSERT_TRUE(keys);
    constexpr std::uint16_t mod1 = 1 << 3, mod2 = 1 << 4, mod4 = 1 << 6;
    EXPECT_EQ(keys->altMask(), mod1);
    EXPECT_EQ(keys->numLockMask(), mod2);
    EXPECT_EQ(keys->superMask(), mod4);
    EXPECT_EQ(keys->lockMasks(), xmod::lock | mod2);

    // Ctrl plays Command, Super plays Control, Alt plays Option.
    EXPECT_EQ(keys->flags(xmod::control | xmod::shift), modifier::command | modifier::shift);
    EXPECT_EQ(keys->flags(mod1 | mod4 | xmod::lock | mod2), modifier::option | modifier::control | modifier::capsLock);
    EXPECT_EQ(keys->xModifiers(modifier::command | modifier::option), std::uint16_t(xmod::control | mod1));
    EXPECT_EQ(keys->xModifiers(modifier::control), std::uint16_t(mod4));

    const auto control = keys->keycodeFor(xmod::control);
    ASSERT_TRUE(control);
    EXPECT_EQ(keys->modifierMaskOf(*control), xmod::control);
    EXPECT_EQ(keys->modifierMaskOf(*keys->xKeycode(keycode::v)), 0);
}

TEST_F(KeyMapTest, AKeyboardWithoutSuperCannotMakeControlChords)
{
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    KeyMap::ModifierKeycodes modifiers;
    modifiers[2].push_back(static_cast<std::uint8_t>(xkb_keymap_key_by_name(keymap_.get(), "LCTL")));
    const auto keys = KeyMap::build(keymap_.get(), modifiers, 0);
    ASSERT_TRUE(keys);
    EXPECT_FALSE(keys->xModifiers(modifier::control));
    EXPECT_FALSE(keys->xModifiers(modifier::option));
    EXPECT_EQ(keys->flags(1 << 6), ModifierFlags{0});
    EXPECT_EQ(keys->lockMasks(), xmod::lock);
}

TEST_F(KeyMapTest, TheSecondGroupTypesItsOwnCharacters)
{
    const xkb_rule_names names{"evdev", "pc105", "us,ru", "", ""};
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    const auto first = KeyMap::build(keymap_.get(), {}, 0);
    const auto second = KeyMap::build(keymap_.get(), {}, 1);
    EXPECT_EQ(first->layout().translate(keycode::f), "f");
    EXPECT_EQ(second->layout().translate(keycode::f), "а");
}

} // namespace
} // namespace quillmere::desktop::live
