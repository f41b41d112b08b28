#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::testing {

// Another X client for the live tests, inside the test program: a window of
// its own connection that logs the keys it receives, and can grab keys or
// the whole keyboard the way other applications do.
class X11Peer {
public:
    struct Key {
        std::uint8_t keycode;
        std::uint16_t state;
        bool down;
        std::chrono::steady_clock::time_point at;
    };

    struct Button {
        std::uint8_t button;
        int x; // in the window
        int y;
        std::uint16_t state;
    };

    explicit X11Peer(const std::string& title = "Quillmere test peer");
    ~X11Peer();
    X11Peer(const X11Peer&) = delete;
    X11Peer& operator=(const X11Peer&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    xcb_window_t window() const { return window_; }
    // The server's keycode for a key name of the X keymap ("v", "Shift_L").
    std::uint8_t keycode(const std::string& keysymName) const;

    // Gives the window the keyboard focus (no window manager needed).
    void focus();
    // The server's modifier and lock state now (Shift, Lock, Control, Mod1…).
    std::uint16_t modifierState() const;
    std::vector<Key> keys() const;
    void clearKeys();
    // Waits until the log satisfies the condition.
    bool waitForKeys(const std::function<bool(const std::vector<Key>&)>& condition, int timeoutMs = 3000) const;
    // Presses of one key so far.
    std::vector<Key> presses(std::uint8_t keycode) const;
    // Button presses in the window so far.
    std::vector<Button> buttons() const;

    // Puts the key name on a key the keymap leaves empty, as a tool that
    // binds spare keys does, and the server tells every client the mapping
    // changed; "NoSymbol" empties it again. False when no key is spare.
    bool mapSpareKey(const std::string& keysymName);

    // As another application would: false when the server refuses.
    bool grabKey(std::uint8_t keycode, std::uint16_t modifiers);
    void ungrabKey(std::uint8_t keycode, std::uint16_t modifiers);
    bool grabKeyboard();
    void ungrabKeyboard();

private:
    void readEvents();
    void sync();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    std::uint8_t spareKeycode_ = 0;
    mutable std::mutex mutex_;
    std::vector<Key> keys_;
    std::vector<Button> buttons_;
    std::atomic<bool> stopping_ = false;
    std::thread reader_;
};

} // namespace quillmere::testing
