#pragma once

#include "platform/desktop/KeyEvent.h"

#include <Qt>

#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

// Translation between Qt's keys and the platform's virtual key codes and
// modifier bits. On Linux, Ctrl plays Command and Super (Qt's Meta) plays
// Control; Alt is Option.
namespace quillmere::desktop {

ModifierFlags modifiersFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers modifiersToQt(ModifierFlags modifiers);

std::optional<int> keyCodeFromQt(int qtKey, bool keypad = false);
int qtKeyFromKeyCode(int keyCode);

KeyEvent keyEventFromQt(const QKeyEvent& event);
std::unique_ptr<QKeyEvent> qtKeyEventFrom(const KeyEvent& event);

// Hands the key to a widget as the window system would: a key-down is first
// offered to the shortcuts, then sent; each gets a time stamp of its own.
void sendKey(QWidget& target, const KeyEvent& event);
// The same for a window: the key goes where the window's focus is.
void sendKeyToWindow(QWidget& window, const KeyEvent& event);

} // namespace quillmere::desktop
