#include "app/base/ShortcutAction.h"

#include "app/base/Shortcut.h"

#include <array>

namespace quillmere::shortcut_action {

namespace {

using namespace desktop;

struct ActionInfo {
    ShortcutAction action;
    std::string_view rawValue;
    std::string_view title;
    int keyCode;
    const char* key;
    ModifierFlags modifiers;
};

constexpr ModifierFlags optionShiftCommand = modifier::option | modifier::shift | modifier::command;

// Default key codes are fixed ANSI positions, not looked up in the layout.
constexpr std::array<ActionInfo, 13> table = {{
    {ShortcutAction::clipboardHistory, "clipboardHistory", "Open Clipboard History", keycode::c, "c", modifier::option},
    {ShortcutAction::captureArea, "captureArea", "Capture Area", keycode::digit4, "4", optionShiftCommand},
    {ShortcutAction::captureWindow, "captureWindow", "Capture Window", keycode::digit5, "5", optionShiftCommand},
    {ShortcutAction::captureFullscreen, "captureFullscreen", "Capture Fullscreen", keycode::digit3, "3", optionShiftCommand},
    {ShortcutAction::captureText, "captureText", "Capture Text", keycode::t, "t", optionShiftCommand},
    {ShortcutAction::captureScrolling, "captureScrolling", "Scrolling Capture", keycode::digit6, "6", optionShiftCommand},
    {ShortcutAction::captureLastArea, "captureLastArea", "Capture Last Area", keycode::digit7, "7", optionShiftCommand},
    {ShortcutAction::captureDelayed, "captureDelayed", "Capture After Delay", keycode::d, "d", optionShiftCommand},
    {ShortcutAction::recordScreen, "recordScreen", "Record Screen", keycode::digit8, "8", optionShiftCommand},
    {ShortcutAction::recordGIF, "recordGIF", "Record GIF", keycode::digit9, "9", optionShiftCommand},
    {ShortcutAction::searchMenuBar, "searchMenuBar", "Search Menu Bar", keycode::m, "m", optionShiftCommand},
    {ShortcutAction::hiddenMenuBarItems, "hiddenMenuBarItems", "Show Hidden Menu Bar Items", keycode::h, "h", optionShiftCommand},
    {ShortcutAction::pasteStack, "pasteStack", "Paste Stack", keycode::v, "v", optionShiftCommand},
}};

const ActionInfo& info(ShortcutAction action)
{
    return table[static_cast<std::size_t>(action)];
}

} // namespace

const std::vector<ShortcutAction>& available()
{
    static const std::vector<ShortcutAction> all = [] {
        std::vector<ShortcutAction> list;
        for (const ActionInfo& entry : table)
            list.push_back(entry.action);
        return list;
    }();
    return all;
}

std::string_view rawValue(ShortcutAction action)
{
    return info(action).rawValue;
}

std::optional<ShortcutAction> fromRawValue(std::string_view rawValue)
{
    for (const ActionInfo& entry : table)
        if (entry.rawValue == rawValue)
            return entry.action;
    return std::nullopt;
}

std::string_view englishTitle(ShortcutAction action)
{
    return info(action).title;
}

Shortcut defaultShortcut(ShortcutAction action)
{
    const ActionInfo& entry = info(action);
    return Shortcut{entry.keyCode, entry.modifiers, entry.key};
}

std::string defaultsKey(ShortcutAction action)
{
    return "shortcut." + std::string(rawValue(action));
}

} // namespace quillmere::shortcut_action

#include "app/base/L.h"

namespace quillmere {

std::string shortcut_action::title(ShortcutAction action)
{
    return L(std::string(englishTitle(action))).toStdString();
}

} // namespace quillmere
