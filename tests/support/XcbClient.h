#pragma once

#include <xcb/xcb.h>

// A test's own X client: its connection and the thread that waits for its events.
namespace quillmere::testing::xcbclient {

// Connects to $DISPLAY; nullptr when that fails. `screen` is then the default screen.
inline xcb_connection_t* connect(const xcb_screen_t*& screen)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    screen = screens.data;
    return connection;
}

// A message to the client's own window, so that a thread blocked waiting
// for its events returns.
inline void wake(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace quillmere::testing::xcbclient
