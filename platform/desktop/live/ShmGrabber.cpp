#include "platform/desktop/live/ShmGrabber.h"

#include "platform/desktop/ScreenCapture.h"
#include "platform/foundation/Log.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quillmere::desktop {

namespace {

// More free pictures than this are handed back to the system.
constexpr std::size_t keptSlots = 4;

constexpr logging::Logger desktopLog("app.quillmere", "desktop");

QImage::Format formatForDepth(std::uint8_t depth)
{
    return depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

[[noreturn]] void throwGone(const char* what)
{
    throw ScreenCaptureError(ScreenCaptureError::Kind::noWindow, what);
}

// Only 32-bit pixels in the usual x8r8g8b8 order read as QImage formats.
bool pixelsFit(const xcb_setup_t* setup, const xcb_screen_t& screen)
{
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == screen.root_depth && format.data->bits_per_pixel != 32)
            return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem; xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen.root_visual)
                return visual.data->red_mask == 0xFF0000 && visual.data->green_mask == 0xFF00 && visual.data->blue_mask == 0xFF;
    return false;
}

} // namespace

// Memory shared with the server; unmapped when the pool and every picture
// made in it have let go.
struct ShmGrabber::Mapping {
    void* address = MAP_FAILED;
    std::size_t size = 0;

    ~Mapping()
    {
        if (address != MAP_FAILED)
            ::munmap(address, size);
    }
};

ShmGrabber::ShmGrabber(xcb::Connection& connection) : connection_(connection)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_.get(), &xcb_shm_id);
    if (shm && shm->present) {
        const xcb::Reply<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(connection_.get(), xcb_shm_query_version(connection_.get()), nullptr));
        // Passing a memory file needs version 1.2.
        shared_ = version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
    }
    if (!shared_)
        desktopLog.info("Screen grabs: the X server offers no MIT-SHM 1.2; grabbing through GetImage");
    if (!pixelsFit(xcb_get_setup(connection_.get()), connection_.screen()))
        desktopLog.error("Screen grabs: the X screen's pixels are not 32-bit x8r8g8b8; pictures will be wrong");
}

ShmGrabber::~ShmGrabber()
{
    for (Slot& slot : slots_)
        detach(slot);
    connection_.flush();
}

void ShmGrabber::detach(Slot& slot)
{
    xcb_shm_detach(connection_.get(), slot.segment);
}

ShmGrabber::Slot* ShmGrabber::freeSlot(std::size_t bytes)
{
    // Free means no picture holds the memory any more: only the pool does.
    Slot* best = nullptr;
    for (Slot& slot : slots_)
        if (slot.mapping.use_count() == 1 && slot.mapping->size >= bytes && (!best || slot.mapping->size < best->mapping->size))
            best = &slot;
    if (best)
        return best;

    if (slots_.size() >= keptSlots) {
        std::erase_if(slots_, [this](Slot& slot) {
            if (slot.mapping.use_count() != 1)
                return false;
            detach(slot);
            return true;
        });
    }
    const int fd = ::memfd_create("quillmere-grab", MFD_CLOEXEC);
    if (fd < 0) {
        desktopLog.info("Screen grabs: no memory file for sharing; grabbing through GetImage");
        shared_ = false;
        return nullptr;
    }
    auto mapping = std::make_shared<Mapping>();
    mapping->size = bytes;
    if (::ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        mapping->address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping->address == MAP_FAILED) {
        ::close(fd);
        desktopLog.info("Screen grabs: cannot map shared memory; grabbing through GetImage");
        shared_ = false;
        return nullptr;
    }
    Slot slot{std::move(mapping), xcb_generate_id(connection_.get())};
    // The server takes the descriptor over.
    const xcb_void_cookie_t cookie = xcb_shm_attach_fd_checked(connection_.get(), slot.segment, fd, 0);
    if (xcb::Reply<xcb_generic_error_t> error{xcb_request_check(connection_.get(), cookie)}) {
        desktopLog.info("Screen grabs: the X server refused shared memory; grabbing through GetImage");
        shared_ = false;
        return nullptr;
    }
    slots_.push_back(std::move(slot));
    return &slots_.back();
}

QImage ShmGrabber::grab(xcb_drawable_t drawable, const QRect& rect)
{
    if (rect.isEmpty())
        throwGone("Nothing to grab.");
    if (shared_)
        if (QImage image = grabShared(drawable, rect); !image.isNull())
            return image;
    return grabPlain(drawable, rect);
}

QImage ShmGrabber::grabShared(xcb_drawable_t drawable, const QRect& rect)
{
    const std::size_t bytes = static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()) * 4;
    Slot* slot = freeSlot(bytes);
    if (!slot)
        return {};
    xcb_generic_error_t* rawError = nullptr;
    const xcb::Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(connection_.get(),
        xcb_shm_get_image(connection_.get(), drawable, static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height()), ~0u,
            XCB_IMAGE_FORMAT_Z_PIXMAP, slot->segment, 0),
        &rawError));
    const xcb::Reply<xcb_generic_error_t> error(rawError);
    if (!reply)
        throwGone("The window or its part is not there to grab.");
    // The picture holds the memory; the pool takes it back when it goes.
    auto* holder = new std::shared_ptr<Mapping>(slot->mapping);
    return QImage(static_cast<uchar*>(slot->mapping->address), rect.width(), rect.height(), rect.width() * 4,
        formatForDepth(reply->depth), [](void* info) { delete static_cast<std::shared_ptr<Mapping>*>(info); }, holder);
}

QImage ShmGrabber::grabPlain(xcb_drawable_t drawable, const QRect& rect)
{
    xcb_generic_error_t* rawError = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_.get(),
        xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(rect.x()),
            static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
            static_cast<std::uint16_t>(rect.height()), ~0u),
        &rawError);
    const xcb::Reply<xcb_generic_error_t> error(rawError);
    if (!reply)
        throwGone("The window or its part is not there to grab.");
    if (xcb_get_image_data_length(reply) < rect.width() * rect.height() * 4) {
        std::free(reply);
        throw ScreenCaptureError(ScreenCaptureError::Kind::failed, "The X server sent pixels of another size.");
    }
    // The picture keeps the reply it points into.
    return QImage(xcb_get_image_data(reply), rect.width(), rect.height(), rect.width() * 4, formatForDepth(reply->depth),
        [](void* info) { std::free(info); }, reply);
}

} // namespace quillmere::desktop
