#pragma once

namespace quillmere::desktop {

// The privacy permissions the app asks for.
class Permissions {
public:
    virtual ~Permissions() = default;

    static Permissions& shared();

    virtual bool accessibilityTrusted() const = 0;
    // Asks for trust, letting the system show its prompt; returns the trust now.
    virtual bool promptForAccessibility() = 0;
    // Whether a keyboard event tap of the session can be made.
    virtual bool canMakeEventTap() const = 0;
    virtual bool screenRecordingPreflight() const = 0;
    // Asks for the screen-recording permission; returns whether it is granted.
    virtual bool requestScreenRecording() = 0;
    // Whether secure keyboard entry is on (a password field has the keyboard).
    virtual bool secureKeyboardEntry() const = 0;
};

} // namespace quillmere::desktop
