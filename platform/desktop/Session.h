#pragma once

// The kind of desktop session the app runs in.
namespace quillmere::desktop::session {

// Call first in main, before the application object exists: the app runs
// on X11 (XWayland under Wayland) unless it was asked to run offscreen or
// no X server is there.
void chooseQtPlatform();

// A Wayland session, where keys and grabs reach X11 clients only: hot keys,
// the keyboard tap and synthetic keys report themselves unavailable.
bool isWayland();

// What the app tells the user once in a Wayland session: an English text,
// translated in the desktop layer's table (desktopText() gives it in the
// interface language).
inline constexpr const char* x11RequiredNotice =
    "Quillmere needs an X11 session for hot keys, direct pasting and screen capture. "
    "Choose an Xorg session when you log in.";

} // namespace quillmere::desktop::session
