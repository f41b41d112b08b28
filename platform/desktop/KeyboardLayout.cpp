#include "platform/desktop/KeyboardLayout.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <algorithm>
#include <cctype>

namespace quillmere::desktop {

namespace {

std::string lowered(std::string text)
{
    // Layouts here type ASCII on their character keys; other bytes pass.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::map<int, KeyboardLayout::Keys> usKeys()
{
    using namespace keycode;
    return {
        {a, {"a", "A"}}, {s, {"s", "S"}}, {d, {"d", "D"}}, {f, {"f", "F"}}, {h, {"h", "H"}},
        {g, {"g", "G"}}, {z, {"z", "Z"}}, {x, {"x", "X"}}, {c, {"c", "C"}}, {v, {"v", "V"}},
        {b, {"b", "B"}}, {q, {"q", "Q"}}, {w, {"w", "W"}}, {e, {"e", "E"}}, {r, {"r", "R"}},
        {y, {"y", "Y"}}, {t, {"t", "T"}}, {digit1, {"1", "!"}}, {digit2, {"2", "@"}},
        {digit3, {"3", "#"}}, {digit4, {"4", "$"}}, {digit6, {"6", "^"}}, {digit5, {"5", "%"}},
        {equal, {"=", "+"}}, {digit9, {"9", "("}}, {digit7, {"7", "&"}}, {minus, {"-", "_"}},
        {digit8, {"8", "*"}}, {digit0, {"0", ")"}}, {rightBracket, {"]", "}"}}, {o, {"o", "O"}},
        {u, {"u", "U"}}, {leftBracket, {"[", "{"}}, {i, {"i", "I"}}, {p, {"p", "P"}},
        {returnKey, {"\r", "\r"}}, {l, {"l", "L"}}, {j, {"j", "J"}}, {quote, {"'", "\""}},
        {k, {"k", "K"}}, {semicolon, {";", ":"}}, {backslash, {"\\", "|"}}, {comma, {",", "<"}},
        {slash, {"/", "?"}}, {n, {"n", "N"}}, {m, {"m", "M"}}, {period, {".", ">"}},
        {tab, {"\t", "\t"}}, {space, {" ", " "}}, {grave, {"`", "~"}}, {deleteKey, {"\x7f", "\x7f"}},
        {escape, {"\x1b", "\x1b"}}, {keypadDecimal, {".", "."}}, {keypadMultiply, {"*", "*"}},
        {keypadPlus, {"+", "+"}}, {keypadDivide, {"/", "/"}}, {keypadEnter, {"\x03", "\x03"}},
        {keypadMinus, {"-", "-"}}, {keypadEquals, {"=", "="}}, {keypad0, {"0", "0"}},
        {keypad1, {"1", "1"}}, {keypad2, {"2", "2"}}, {keypad3, {"3", "3"}}, {keypad4, {"4", "4"}},
        {keypad5, {"5", "5"}}, {keypad6, {"6", "6"}}, {keypad7, {"7", "7"}}, {keypad8, {"8", "8"}},
        {keypad9, {"9", "9"}},
    };
}

} // namespace

KeyboardLayout::KeyboardLayout(std::map<int, Keys> keys)
    : keys_(std::move(keys))
{
}

const KeyboardLayout& KeyboardLayout::usANSI()
{
    static const KeyboardLayout layout(usKeys());
    return layout;
}

const KeyboardLayout* KeyboardLayout::current()
{
    if (backend() == Backend::live) {
        if (const live::LiveInput* input = live::LiveInput::shared())
            return &input->keyMap().layout();
        return &usANSI();
    }
    return &SimDesktop::shared().keyboardLayout();
}

std::string KeyboardLayout::translate(int keyCode) const
{
    return translate(keyCode, false);
}

std::string KeyboardLayout::translate(int keyCode, bool shift) const
{
    const auto found = keys_.find(keyCode);
    if (found == keys_.end())
        return {};
    return shift ? found->second.shifted : found->second.plain;
}

std::optional<int> KeyboardLayout::keyCodeTyping(std::string_view character) const
{
    for (int code = 0; code <= 127; ++code) {
        const std::string typed = translate(code);
        if (!typed.empty() && lowered(typed) == character)
            return code;
    }
    return std::nullopt;
}

} // namespace quillmere::desktop
