#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/KeyEvent.h"

#include <functional>
#include <memory>

class QWidget;

namespace quillmere {
class KeyboardTap;
class Preferences;
class SnippetExpander;
} // namespace quillmere

namespace quillmere::SelfTest {

// A snippet typed into a text field of the app's own with real key events
// through the session's tap: the abbreviation turns into the snippet's text
// and the user's clipboard, borrowed meanwhile, comes back.
struct TypingFlowRig {
    Sinks sinks;
    Preferences* preferences = nullptr;
    std::function<bool()> accessibilityAllowed;
    std::function<std::unique_ptr<KeyboardTap>()> makeTap;
    std::function<std::unique_ptr<SnippetExpander>(Preferences&)> makeExpander;
    // Posts one key event at the session's input, as the keyboard would.
    std::function<bool(const desktop::KeyEvent& event)> postKey;
    // Whether this app is the active one.
    std::function<bool()> isActive;
    // Activates the app, ignoring the others, with the window as its key window.
    std::function<void(QWidget& window)> activate;

    static TypingFlowRig shipped(const Sinks& sinks);
};

void typingFlow(const TypingFlowRig& rig);

// The key-down and key-up that type one character on the current layout
// (Shift held where the layout needs it); a character no key types is sent
// on the first key with the character attached.
std::pair<desktop::KeyEvent, desktop::KeyEvent> typingKeys(const std::string& character);

} // namespace quillmere::SelfTest
