#pragma once

#include "platform/desktop/live/Xcb.h"

#include <xcb/shm.h>

#include <QImage>
#include <QRect>

#include <cstddef>
#include <memory>
#include <vector>

namespace quillmere::desktop {

// Reads rectangles of windows and pixmaps into pictures through MIT-SHM:
// the server writes straight into memory shared with us, and the picture
// keeps that memory until it is destroyed, so a grab costs no copy. The
// memory goes back to a small pool for the next grab. Without MIT-SHM (a
// remote display) it falls back to a plain GetImage, logged once.
// Belongs to the thread of its connection; the pictures may go anywhere.
class ShmGrabber {
public:
    explicit ShmGrabber(xcb::Connection& connection);
    ~ShmGrabber();
    ShmGrabber(const ShmGrabber&) = delete;
    ShmGrabber& operator=(const ShmGrabber&) = delete;

    // The rectangle of a drawable: Format_RGB32 for depth 24,
    // Format_ARGB32_Premultiplied for depth 32. Throws
    // ScreenCaptureError::noWindow when the drawable is gone or the
    // rectangle does not lie inside it.
    QImage grab(xcb_drawable_t drawable, const QRect& rect);

    bool usesSharedMemory() const { return shared_; }

private:
    struct Mapping;
    struct Slot {
        std::shared_ptr<Mapping> mapping;
        xcb_shm_seg_t segment = 0;
    };

    Slot* freeSlot(std::size_t bytes);
    QImage grabShared(xcb_drawable_t drawable, const QRect& rect);
    QImage grabPlain(xcb_drawable_t drawable, const QRect& rect);
    void detach(Slot& slot);

    xcb::Connection& connection_;
    bool shared_ = false;
    std::vector<Slot> slots_;
};

} // namespace quillmere::desktop
