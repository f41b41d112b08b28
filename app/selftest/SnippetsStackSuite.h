#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/KeyEvent.h"

#include <functional>
#include <memory>

namespace quillmere {
class ClipboardService;
class ClipStore;
class KeyboardTap;
class PasteStackController;
class Preferences;
class SnippetExpander;
} // namespace quillmere

namespace quillmere::SelfTest {

// Snippet expansion as typed text reaches the expander, the keyboard tap the
// typing aids listen through, the paste chord rule, and the paste stack over
// a scratch history.
struct SnippetsStackRig {
    Sinks sinks;
    std::filesystem::path folder;
    Preferences* preferences = nullptr;
    std::function<std::unique_ptr<SnippetExpander>(Preferences&)> makeExpander;
    std::function<bool()> accessibilityAllowed;
    std::function<std::unique_ptr<KeyboardTap>()> makeTap;
    std::function<bool(const desktop::KeyEvent&)> isPasteChord;
    std::function<int()> pasteKeyCode;
    // A service over the scratch store, not started.
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>, Preferences&)> makeService;
    std::function<std::unique_ptr<PasteStackController>(ClipboardService&, Preferences&)> makeStack;

    static SnippetsStackRig shipped(const SuiteContext& context);
};

void snippetsAndStack(const SnippetsStackRig& rig);

} // namespace quillmere::SelfTest
