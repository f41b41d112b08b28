#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct Shortcut;

// The actions a global hot key can start. The raw value (the case name) is
// the stored name.
enum class ShortcutAction {
    clipboardHistory,
    captureArea,
    captureWindow,
    captureFullscreen,
    captureText,
    captureScrolling,
    captureLastArea,
    captureDelayed,
    recordScreen,
    recordGIF,
    searchMenuBar,
    hiddenMenuBarItems,
    pasteStack,
};

namespace shortcut_action {

// Every action offered as a hot key, in declaration order.
const std::vector<ShortcutAction>& available();

std::string_view rawValue(ShortcutAction action);
std::optional<ShortcutAction> fromRawValue(std::string_view rawValue);
// The id is the raw value.
inline std::string_view id(ShortcutAction action) { return rawValue(action); }

// The English title, the key of its translations.
std::string_view englishTitle(ShortcutAction action);
// The title in the current interface language.
std::string title(ShortcutAction action);

Shortcut defaultShortcut(ShortcutAction action);

// The user-defaults key of the action's chord: "shortcut." + raw value.
std::string defaultsKey(ShortcutAction action);

} // namespace shortcut_action

} // namespace quillmere
