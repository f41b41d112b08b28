#pragma once

#include "platform/desktop/Permissions.h"

namespace quillmere::desktop {

// X11 asks nobody's leave: watching and posting keys works wherever the
// server has XTest and XInput 2.2, and screen grabs always. A Wayland
// session gives X11 clients neither: its windows are not ours to see or to
// send keys to. Secure entry is another client holding the keyboard, as
// prompts and screen lockers do.
class LivePermissions final : public Permissions {
public:
    bool accessibilityTrusted() const override;
    bool promptForAccessibility() override { return accessibilityTrusted(); }
    bool canMakeEventTap() const override { return accessibilityTrusted(); }
    bool screenRecordingPreflight() const override;
    bool requestScreenRecording() override { return screenRecordingPreflight(); }
    bool secureKeyboardEntry() const override;
};

} // namespace quillmere::desktop
