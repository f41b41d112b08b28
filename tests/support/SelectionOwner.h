#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <atomic>
#include <string>
#include <thread>

namespace quillmere::testing {

// Another X client that takes the CLIPBOARD, on a connection and thread of
// its own, and serves text in the manner the test asks for.
class SelectionOwner {
public:
    enum class Manner {
        // Owns the clipboard and never answers a request.
        silent,
        // Offers UTF8_STRING and sends it in pieces (INCR).
        incremental,
        // Begins sending in pieces, then stops after the first.
        stopsMidway,
    };

    SelectionOwner(Manner manner, QByteArray text, std::size_t piece = 64 * 1024);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // True once the X server named it the owner.
    bool owns() const { return owns_; }
    // Conversions asked of it so far, TARGETS included.
    int requests() const { return requests_; }

private:
    void serve();
    void answer(const xcb_selection_request_event_t& request);
    void sendNext();
    xcb_atom_t atom(const std::string& name) const;

    const Manner manner_;
    const QByteArray text_;
    const std::size_t piece_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::atomic<bool> owns_ = false;
    std::atomic<int> requests_ = 0;
    std::atomic<bool> stopping_ = false;
    // The transfer in pieces under way.
    xcb_window_t requestor_ = 0;
    xcb_atom_t property_ = 0;
    std::size_t sent_ = 0;
    bool finished_ = true;
    std::thread thread_;
};

} // namespace quillmere::testing
