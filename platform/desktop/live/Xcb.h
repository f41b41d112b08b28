#pragma once

#include "platform/foundation/Log.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Small owners and readers over libxcb, shared by the live backends. Each
// connection belongs to one thread.
namespace quillmere::desktop::xcb {

// Where the X11 backends say which service a missing extension turned off.
inline constexpr logging::Logger log("app.quillmere", "x11");

struct FreeDeleter {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};

// libxcb hands out malloc'ed replies and errors.
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One connection to an X server, closed with the object.
class Connection {
public:
    // The display named, else $DISPLAY; nullptr when it cannot be reached.
    static std::unique_ptr<Connection> open(const char* display = nullptr);
    // Qt's own connection, borrowed: it stays open when the object goes.
    // nullptr when the app does not run on xcb.
    static std::unique_ptr<Connection> qt();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    const xcb_screen_t& screen() const { return *screen_; }
    xcb_window_t root() const { return screen_->root; }
    // The number of the X screen this connection works on.
    int screenNumber() const { return screenNumber_; }
    // True once the server went away or the stream broke.
    bool broken() const { return xcb_connection_has_error(connection_) != 0; }
    void flush() const { xcb_flush(connection_); }

    // The interned atom, cached; XCB_ATOM_NONE when the server refuses.
    xcb_atom_t atom(std::string_view name);
    // The atom's name, for logs and tests.
    std::string atomName(xcb_atom_t atom) const;

    // Drops the events and errors the server sent this connection; the
    // readers here take their errors from the replies.
    void discardEvents() const;

private:
    Connection(xcb_connection_t* connection, const xcb_screen_t* screen, int screenNumber, bool owned);
    static std::unique_ptr<Connection> onScreen(xcb_connection_t* connection, int screenNumber, bool owned);

    xcb_connection_t* connection_;
    bool owned_;
    const xcb_screen_t* screen_;
    int screenNumber_;
    std::unordered_map<std::string, xcb_atom_t> atoms_;
};

// A property's raw value: its type, item format (8, 16, 32) and bytes.
struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::vector<std::uint8_t> bytes;

    std::vector<std::uint32_t> values32() const;
};

// Reads a whole property of a window; nothing when it is missing or the
// window is gone. Properties over maxBytes are cut there.
std::optional<Property> property(Connection& connection, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type = XCB_ATOM_ANY, std::uint32_t maxBytes = 1u << 24);
// A 32-bit list property (CARDINAL, WINDOW, ATOM …).
std::optional<std::vector<std::uint32_t>> values32(Connection& connection, xcb_window_t window,
                                                  std::string_view name, xcb_atom_t type = XCB_ATOM_ANY);
// A text property: UTF8_STRING or STRING (read as Latin-1 and converted).
std::optional<std::string> text(Connection& connection, xcb_window_t window, std::string_view name);

// STRING data (Latin-1) as UTF-8.
std::string latin1ToUtf8(std::span<const std::uint8_t> latin1);

// Waits until the server has handled every request sent on the connection
// so far (any connection, Qt's included).
void sync(xcb_connection_t* connection);

// The window that owns a selection ("_NET_WM_CM_S0", …); XCB_NONE when none does.
xcb_window_t selectionOwner(Connection& connection, std::string_view selection);

// Whether a compositing manager runs on the connection's screen.
bool compositing(Connection& connection);

// The process id the X server knows for the client that made the window
// (X-Resource 1.2, which the caller has checked for); none when it does not say.
std::optional<std::int64_t> clientProcessId(Connection& connection, xcb_window_t window);

// The window's ancestor that is a child of the root: its window manager's
// frame, or the window itself when it has none. XCB_NONE when it is gone.
xcb_window_t topLevelOf(Connection& connection, xcb_window_t window);

// A window of our own for timestamps and messages: input-only, unmapped,
// reporting its property changes. Destroyed with the connection.
xcb_window_t createHelperWindow(Connection& connection);
// The server's time now, read from the PropertyNotify of a zero-length
// append to the helper window's property; 0 when the server is gone. Other
// events that arrive meanwhile are kept, in order, in `others`.
xcb_timestamp_t serverTime(Connection& connection, xcb_window_t helperWindow,
                           std::vector<Reply<xcb_generic_event_t>>& others);

} // namespace quillmere::desktop::xcb
