#include "platform/desktop/live/LiveFrameStream.h"

#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/live/LiveDisplays.h"
#include "platform/desktop/live/ShmGrabber.h"
#include "platform/desktop/live/Xcb.h"

#include <xcb/xfixes.h>

#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace quillmere::desktop {
namespace {

using Kind = ScreenCaptureError::Kind;

std::int64_t monotonic()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The target's rectangle in root pixels now; none when it is gone.
std::optional<QRect> targetPixels(xcb::Connection& x, const StreamTarget& target)
{
    if (target.window) {
        xcb_generic_error_t* error = nullptr;
        const xcb::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), *target.window), &error));
        std::free(std::exchange(error, nullptr));
        const xcb::Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            x.get(), xcb_translate_coordinates(x.get(), *target.window, x.root(), 0, 0), &error));
        std::free(error);
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            x.get(), xcb_get_window_attributes(x.get(), *target.window), nullptr));
        if (!geometry || !place || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return std::nullopt;
        return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    }
    const auto display = LiveDisplays::read(x).pixels(target.screen);
    if (!display)
        return std::nullopt;
    if (!target.rect)
        return *display;
    const double scale = target.screen.backingScale;
    const Rect& r = *target.rect;
    return QRect(display->x() + static_cast<int>(std::lround(r.minX() * scale)),
        display->y() + static_cast<int>(std::lround((target.screen.frame.size.height - r.maxY()) * scale)),
        static_cast<int>(std::lround(r.size.width * scale)), static_cast<int>(std::lround(r.size.height * scale)))
        .intersected(*display);
}

void drawPointer(xcb::Connection& x, QPainter& painter, const QRect& source, QSize size)
{
    const xcb::Reply<xcb_xfixes_get_cursor_image_reply_t> cursor(
        xcb_xfixes_get_cursor_image_reply(x.get(), xcb_xfixes_get_cursor_image(x.get()), nullptr));
    if (!cursor || cursor->width == 0 || cursor->height == 0)
        return;
    const QImage image(reinterpret_cast<const uchar*>(xcb_xfixes_get_cursor_image_cursor_image(cursor.get())),
        cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    const double sx = double(size.width()) / source.width();
    const double sy = double(size.height()) / source.height();
    const QRectF placed((cursor->x - cursor->xhot - source.x()) * sx, (cursor->y - cursor->yhot - source.y()) * sy,
        cursor->width * sx, cursor->height * sy);
    painter.drawImage(placed, image);
}

} // namespace

LiveFrameStream::LiveFrameStream(StreamTarget target, StreamSettings settings)
    : target_(std::move(target)), settings_(std::move(settings))
{
    settings_.fps = std::max(1, settings_.fps);
    if (settings_.systemAudio)
        systemSound_ = PulseCapture::open(PulseCapture::Source::systemAudio);
    if (settings_.microphone)
        microphoneSound_ = PulseCapture::open(PulseCapture::Source::microphone);
    systemAudio_ = systemSound_ != nullptr;
    microphone_ = microphoneSound_ != nullptr;
}

LiveFrameStream::~LiveFrameStream()
{
    stop();
}

void LiveFrameStream::start(Handlers handlers)
{
    auto probe = xcb::Connection::open();
    if (!probe)
        throw ScreenCaptureError(Kind::failed, "The X server cannot be reached.");
    if (!targetPixels(*probe, target_))
        throw target_.window ? ScreenCaptureError(Kind::noWindow, "No window on screen has that number.")
                             : ScreenCaptureError(Kind::noDisplay, "The screen's display is not there.");
    handlers_ = std::move(handlers);
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    for (auto& [capture, source] : {std::pair{systemSound_.get(), SoundSource::systemAudio},
             std::pair{microphoneSound_.get(), SoundSource::microphone}})
        if (capture && handlers_.sound)
            capture->start([this, from = source](const float* samples, int frames, int channels, std::int64_t time) {
                handlers_.sound(from, samples, frames, channels, time);
            });
}

void LiveFrameStream::stop()
{
    for (PulseCapture* capture : {systemSound_.get(), microphoneSound_.get()})
        if (capture)
            capture->stop();
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

std::int64_t LiveFrameStream::now() const
{
    return monotonic();
}

void LiveFrameStream::run()
{
    auto connection = xcb::Connection::open();
    if (!connection) {
        handlers_.stopped("The X server cannot be reached.");
        return;
    }
    xcb::Connection& x = *connection;
    xcb::Reply<xcb_xfixes_query_version_reply_t>(
        xcb_xfixes_query_version_reply(x.get(), xcb_xfixes_query_version(x.get(), 4, 0), nullptr));
    ShmGrabber grabber(x);
    FramePool pool(settings_.size, settings_.queueDepth);
    const std::int64_t interval = 1'000'000'000 / settings_.fps;
    std::int64_t due = monotonic();
    while (!stopping_) {
        const std::int64_t at = monotonic();
        if (at < due) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<std::int64_t>(due - at, 5'000'000)));
            continue;
        }
        due = std::max(due + interval, at - interval); // late frames are not made up for
        if (x.broken()) {
            handlers_.stopped("The X server went away.");
            return;
        }
        const auto source = targetPixels(x, target_);
        if (!source || source->isEmpty()) {
            handlers_.stopped(target_.window ? "The recorded window closed." : "The recorded display went away.");
            return;
        }
        QImage* buffer = pool.take();
        if (!buffer) {
            ++skipped_;
            continue;
        }
        QImage picture;
        try {
            picture = grabber.grab(x.root(), *source);
        } catch (const ScreenCaptureError& error) {
            handlers_.stopped(error.what());
            return;
        }
        {
            QPainter painter(buffer);
            if (picture.size() == settings_.size)
                painter.drawImage(QPoint(0, 0), picture);
            else {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(QPoint(0, 0), settings_.size), picture);
            }
            if (settings_.showsCursor)
                drawPointer(x, painter, *source, settings_.size);
        }
        handlers_.frame(*buffer, at);
    }
}

} // namespace quillmere::desktop
