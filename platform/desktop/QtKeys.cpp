#include "platform/desktop/QtKeys.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/live/LiveInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QString>

#include <array>
#include <utility>

// Exported by Qt Gui for its test library: offers a key to the shortcut map
// the way a real key press is; true when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
    const QString& text, bool autorep, ushort count);

namespace quillmere::desktop {

namespace {

struct KeyPair {
    int qtKey;
    int keyCode;
};

// Qt reports the shifted symbol on X11 (Shift+1 is Key_Exclam), so both
// faces of a key map to its code. The first row for a code is its main face.
constexpr std::array keyPairs = {
    KeyPair{Qt::Key_A, keycode::a}, KeyPair{Qt::Key_S, keycode::s}, KeyPair{Qt::Key_D, keycode::d},
    KeyPair{Qt::Key_F, keycode::f}, KeyPair{Qt::Key_H, keycode::h}, KeyPair{Qt::Key_G, keycode::g},
    KeyPair{Qt::Key_Z, keycode::z}, KeyPair{Qt::Key_X, keycode::x}, KeyPair{Qt::Key_C, keycode::c},
    KeyPair{Qt::Key_V, keycode::v}, KeyPair{Qt::Key_B, keycode::b}, KeyPair{Qt::Key_Q, keycode::q},
    KeyPair{Qt::Key_W, keycode::w}, KeyPair{Qt::Key_E, keycode::e}, KeyPair{Qt::Key_R, keycode::r},
    KeyPair{Qt::Key_Y, keycode::y}, KeyPair{Qt::Key_T, keycode::t}, KeyPair{Qt::Key_O, keycode::o},
    KeyPair{Qt::Key_U, keycode::u}, KeyPair{Qt::Key_I, keycode::i}, KeyPair{Qt::Key_P, keycode::p},
    KeyPair{Qt::Key_L, keycode::l}, KeyPair{Qt::Key_J, keycode::j}, KeyPair{Qt::Key_K, keycode::k},
    KeyPair{Qt::Key_N, keycode::n}, KeyPair{Qt::Key_M, keycode::m},
    KeyPair{Qt::Key_1, keycode::digit1}, KeyPair{Qt::Key_Exclam, keycode::digit1},
    KeyPair{Qt::Key_2, keycode::digit2}, KeyPair{Qt::Key_At, keycode::digit2},
    KeyPair{Qt::Key_3, keycode::digit3}, KeyPair{Qt::Key_NumberSign, keycode::digit3},
    KeyPair{Qt::Key_4, keycode::digit4}, KeyPair{Qt::Key_Dollar, keycode::digit4},
    KeyPair{Qt::Key_5, keycode::digit5}, KeyPair{Qt::Key_Percent, keycode::digit5},
    KeyPair{Qt::Key_6, keycode::digit6}, KeyPair{Qt::Key_AsciiCircum, keycode::digit6},
    KeyPair{Qt::Key_7, keycode::digit7}, KeyPair{Qt::Key_Ampersand, keycode::digit7},
    KeyPair{Qt::Key_8, keycode::digit8}, KeyPair{Qt::Key_Asterisk, keycode::digit8},
    KeyPair{Qt::Key_9, keycode::digit9}, KeyPair{Qt::Key_ParenLeft, keycode::digit9},
    KeyPair{Qt::Key_0, keycode::digit0}, KeyPair{Qt::Key_ParenRight, keycode::digit0},
    KeyPair{Qt::Key_Equal, keycode::equal}, KeyPair{Qt::Key_Plus, keycode::equal},
    KeyPair{Qt::Key_Minus, keycode::minus}, KeyPair{Qt::Key_Underscore, keycode::minus},
    KeyPair{Qt::Key_BracketRight, keycode::rightBracket}, KeyPair{Qt::Key_BraceRight, keycode::rightBracket},
    KeyPair{Qt::Key_BracketLeft, keycode::leftBracket}, KeyPair{Qt::Key_BraceLeft, keycode::leftBracket},
    KeyPair{Qt::Key_Apostrophe, keycode::quote}, KeyPair{Qt::Key_QuoteDbl, keycode::quote},
    KeyPair{Qt::Key_Semicolon, keycode::semicolon}, KeyPair{Qt::Key_Colon, keycode::semicolon},
    KeyPair{Qt::Key_Backslash, keycode::backslash}, KeyPair{Qt::Key_Bar, keycode::backslash},
    KeyPair{Qt::Key_Comma, keycode::comma}, KeyPair{Qt::Key_Less, keycode::comma},
    KeyPair{Qt::Key_Slash, keycode::slash}, KeyPair{Qt::Key_Question, keycode::slash},
    KeyPair{Qt::Key_Period, keycode::period}, KeyPair{Qt::Key_Greater, keycode::period},
    KeyPair{Qt::Key_QuoteLeft, keycode::grave}, KeyPair{Qt::Key_AsciiTilde, keycode::grave},
    KeyPair{Qt::Key_Return, keycode::returnKey}, KeyPair{Qt::Key_Enter, keycode::keypadEnter},
    KeyPair{Qt::Key_Tab, keycode::tab}, KeyPair{Qt::Key_Backtab, keycode::tab},
    KeyPair{Qt::Key_Space, keycode::space}, KeyPair{Qt::Key_Backspace, keycode::deleteKey},
    KeyPair{Qt::Key_Escape, keycode::escape}, KeyPair{Qt::Key_Delete, keycode::forwardDelete},
    KeyPair{Qt::Key_Help, keycode::help}, KeyPair{Qt::Key_Home, keycode::home},
    KeyPair{Qt::Key_End, keycode::end}, KeyPair{Qt::Key_PageUp, keycode::pageUp},
    KeyPair{Qt::Key_PageDown, keycode::pageDown}, KeyPair{Qt::Key_Left, keycode::leftArrow},
    KeyPair{Qt::Key_Right, keycode::rightArrow}, KeyPair{Qt::Key_Down, keycode::downArrow},
    KeyPair{Qt::Key_Up, keycode::upArrow}, KeyPair{Qt::Key_F1, keycode::f1},
    KeyPair{Qt::Key_F2, keycode::f2}, KeyPair{Qt::Key_F3, keycode::f3}, KeyPair{Qt::Key_F4, keycode::f4},
    KeyPair{Qt::Key_F5, keycode::f5}, KeyPair{Qt::Key_F6, keycode::f6}, KeyPair{Qt::Key_F7, keycode::f7},
    KeyPair{Qt::Key_F8, keycode::f8}, KeyPair{Qt::Key_F9, keycode::f9}, KeyPair{Qt::Key_F10, keycode::f10},
    KeyPair{Qt::Key_F11, keycode::f11}, KeyPair{Qt::Key_F12, keycode::f12},
    KeyPair{Qt::Key_F13, keycode::f13}, KeyPair{Qt::Key_F14, keycode::f14},
    KeyPair{Qt::Key_F15, keycode::f15}, KeyPair{Qt::Key_F16, keycode::f16},
    KeyPair{Qt::Key_Control, keycode::command}, KeyPair{Qt::Key_Meta, keycode::control},
    KeyPair{Qt::Key_Alt, keycode::option}, KeyPair{Qt::Key_Shift, keycode::shift},
    KeyPair{Qt::Key_CapsLock, keycode::capsLock},
};

constexpr std::array<std::pair<int, int>, 16> keypadPairs = {{
    {Qt::Key_0, keycode::keypad0}, {Qt::Key_1, keycode::keypad1}, {Qt::Key_2, keycode::keypad2},
    {Qt::Key_3, keycode::keypad3}, {Qt::Key_4, keycode::keypad4}, {Qt::Key_5, keycode::keypad5},
    {Qt::Key_6, keycode::keypad6}, {Qt::Key_7, keycode::keypad7}, {Qt::Key_8, keycode::keypad8},
    {Qt::Key_9, keycode::keypad9}, {Qt::Key_Period, keycode::keypadDecimal},
    {Qt::Key_Asterisk, keycode::keypadMultiply}, {Qt::Key_Plus, keycode::keypadPlus},
    {Qt::Key_Slash, keycode::keypadDivide}, {Qt::Key_Minus, keycode::keypadMinus},
    {Qt::Key_Equal, keycode::keypadEquals},
}};

// Key events the simulated desktop delivers to the app's windows carry their
// platform key code and flags in the native fields, under this scan code.
constexpr quint32 simulatedScanCode = 0xFFFFFFF0;

// On X11 the scan code is the X keycode: the key's position, whatever the
// layout prints on it, so a chord recorded on a German keyboard is the one
// its keys grab.
std::optional<KeyEvent> keyEventFromX11(const QKeyEvent& event)
{
    const quint32 keycode = event.nativeScanCode();
    if (backend() != Backend::live || keycode == 0 || keycode > 255)
        return std::nullopt;
    const live::LiveInput* input = live::LiveInput::shared();
    if (!input)
        return std::nullopt;
    const live::KeyMap& map = input->keyMap();
    KeyEvent key;
    key.type = event.type() == QEvent::KeyRelease ? KeyEvent::Type::keyUp : KeyEvent::Type::keyDown;
    key.keyCode = map.keyCode(static_cast<std::uint8_t>(keycode));
    const auto state = static_cast<std::uint16_t>(event.nativeModifiers());
    key.modifiers = map.flags(state);
    if (event.modifiers() & Qt::KeypadModifier)
        key.modifiers |= modifier::numericPad;
    key.charactersIgnoringModifiers = map.layout().translate(key.keyCode, state & live::xmod::shift);
    const QString text = event.text();
    key.characters = !text.isEmpty() && text.at(0).isPrint() ? text.toStdString() : key.charactersIgnoringModifiers;
    if (key.keyCode == live::unknownKeyCode && key.charactersIgnoringModifiers.empty())
        key.charactersIgnoringModifiers = text.toStdString();
    return key;
}

} // namespace

ModifierFlags modifiersFromQt(Qt::KeyboardModifiers modifiers)
{
    ModifierFlags flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= modifier::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= modifier::command;
    if (modifiers & Qt::MetaModifier)
        flags |= modifier::control;
    if (modifiers & Qt::AltModifier)
        flags |= modifier::option;
    if (modifiers & Qt::KeypadModifier)
        flags |= modifier::numericPad;
    return flags;
}

Qt::KeyboardModifiers modifiersToQt(ModifierFlags flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags & modifier::shift)
        modifiers |= Qt::ShiftModifier;
    if (flags & modifier::command)
        modifiers |= Qt::ControlModifier;
    if (flags & modifier::control)
        modifiers |= Qt::MetaModifier;
    if (flags & modifier::option)
        modifiers |= Qt::AltModifier;
    if (flags & modifier::numericPad)
        modifiers |= Qt::KeypadModifier;
    return modifiers;
}

std::optional<int> keyCodeFromQt(int qtKey, bool keypad)
{
    if (keypad) {
        for (const auto& [key, code] : keypadPairs)
            if (key == qtKey)
                return code;
    }
    for (const KeyPair& pair : keyPairs)
        if (pair.qtKey == qtKey)
            return pair.keyCode;
    return std::nullopt;
}

int qtKeyFromKeyCode(int keyCode)
{
    for (const auto& [key, code] : keypadPairs)
        if (code == keyCode)
            return key;
    for (const KeyPair& pair : keyPairs)
        if (pair.keyCode == keyCode)
            return pair.qtKey;
    return Qt::Key_unknown;
}

namespace {

KeyEvent keyEventWithoutRepeat(const QKeyEvent& event);

} // namespace

KeyEvent keyEventFromQt(const QKeyEvent& event)
{
    KeyEvent key = keyEventWithoutRepeat(event);
    key.isAutoRepeat = event.isAutoRepeat();
    return key;
}

namespace {

KeyEvent keyEventWithoutRepeat(const QKeyEvent& event)
{
    if (event.nativeScanCode() == simulatedScanCode) {
        KeyEvent key = makeKeyEvent(static_cast<int>(event.nativeVirtualKey()), event.nativeModifiers(),
            event.type() == QEvent::KeyRelease ? KeyEvent::Type::keyUp : KeyEvent::Type::keyDown);
        key.characters = event.text().toStdString();
        return key;
    }
    if (auto key = keyEventFromX11(event))
        return *key;
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    const auto type = event.type() == QEvent::KeyRelease ? KeyEvent::Type::keyUp : KeyEvent::Type::keyDown;
    KeyEvent key = makeKeyEvent(keyCodeFromQt(event.key(), keypad).value_or(-1), modifiersFromQt(event.modifiers()), type);
    if (key.keyCode < 0) {
        // A key the ANSI table lacks still carries what it typed.
        key.keyCode = 0xFFFF;
        key.characters = key.charactersIgnoringModifiers = event.text().toStdString();
    }
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        key.characters = text.toStdString();
    return key;
}

} // namespace

std::unique_ptr<QKeyEvent> qtKeyEventFrom(const KeyEvent& event)
{
    const auto type = event.isDown() ? QEvent::KeyPress : QEvent::KeyRelease;
    return std::make_unique<QKeyEvent>(type, qtKeyFromKeyCode(event.keyCode), modifiersToQt(event.modifiers),
        simulatedScanCode, static_cast<quint32>(event.keyCode), static_cast<quint32>(event.modifiers),
        QString::fromStdString(event.characters), event.isAutoRepeat);
}

void sendKey(QWidget& target, const KeyEvent& event)
{
    static ulong timestamp = 0;
    auto qtEvent = qtKeyEventFrom(event);
    qtEvent->setTimestamp(++timestamp);
    if (event.isDown()
        && qt_sendShortcutOverrideEvent(&target, timestamp, qtEvent->key(), qtEvent->modifiers(), qtEvent->text(), false, 1))
        return;
    QCoreApplication::sendEvent(&target, qtEvent.get());
}

void sendKeyToWindow(QWidget& window, const KeyEvent& event)
{
    QWidget* focus = window.focusWidget();
    sendKey(focus ? *focus : window, event);
}

} // namespace quillmere::desktop
