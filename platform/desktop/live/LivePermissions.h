#pragma once

#include "platform/desktop/Permissions.h"

namespace quillmere::desktop {

// X11 asks nobody's leave: watching and posting keys works wherever the
// server has XTest and XInput 2.2 (not in a Wayland session), and screen
// grabs always. Secure entry is another client holding the keyboard, as
// prompts and screen lockers do.
class LivePermissions final : public Permissions {
public:
    bool accessibilityTrusted() const override;
    bool promptForAccessibility() override { return accessibilityTrusted(); }
    bool canMakeEventTap() const override { return accessibilityTrusted(); }
    bool screenRecordingPreflight() const override { return true; }
    bool requestScreenRecording() override { return true; }
    bool secureKeyboardEntry() const override;
};

} // namespace quillmere::desktop
