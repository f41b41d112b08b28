#pragma once

class QWidget;

namespace quillmere::desktop {
class KeyboardLayout;
}

// The system plumbing of direct pasting: may the app watch and post
// keyboard events, asking for that, and the Ctrl+V itself.
namespace quillmere::Paster {

// The key code 9 (V of the ANSI layout) when no key of the layout types "v".
inline constexpr int fallbackKeyCode = 9;

// Whether a keyboard event tap of the session can be made now.
bool canMakeEventTap();
// The permission test direct pasting and the typing aids use: trusted for
// accessibility, or else able to make an event tap.
bool mayPostKeys();
// Lets the system prompt for accessibility. This desktop has no settings
// page to open: when the permission is still missing, the button that asked
// (a toast without one) says what is missing and what to do.
void requestPermission(QWidget* button = nullptr);
// The key that types "v" in the layout; 9 without one.
int pasteKeyCode(const desktop::KeyboardLayout* layout);
// One Ctrl+V (Command+V in stored chords) into the front application: key-down flagged Command, key-up
// unflagged, unmarked, so the app's own tap takes it for the user's.
void pasteIntoFrontApp();
void pasteIntoFrontApp(const desktop::KeyboardLayout* layout);

} // namespace quillmere::Paster
