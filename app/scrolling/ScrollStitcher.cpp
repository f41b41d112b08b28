#include "app/scrolling/ScrollStitcher.h"

#include "core/capture/ScrollStitch.h"

#include <algorithm>
#include <cstring>

namespace quillmere {

namespace {

constexpr double minOverlapShare = 0.2;
// Points of the area's right edge where scroll bars live.
constexpr double scrollBarPoints = 16;
constexpr QImage::Format frameFormat = QImage::Format_RGBA8888_Premultiplied;

} // namespace

std::span<const std::uint8_t> ScrollStitcher::Frame::bytes() const
{
    return {rgba.constBits(), std::size_t(rgba.sizeInBytes())};
}

ScrollStitcher::ScrollStitcher(int width, int height, double scale, int maxHeight)
    : width_(width)
    , height_(height)
    , bytesPerRow_(4 * width)
    , ignoringRight_(int(scrollBarPoints * scale))
    , maxHeight_(maxHeight)
    , joiner_(minOverlapShare)
{
}

std::optional<ScrollStitcher::Frame> ScrollStitcher::render(const QImage& picture) const
{
    if (picture.isNull() || width_ <= 0 || height_ <= 0)
        return std::nullopt;
    QImage rgba = picture.size() == QSize(width_, height_)
        ? picture.convertToFormat(frameFormat)
        : picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(frameFormat);
    // Four-byte pixels leave no padding at the end of a row.
    if (rgba.isNull() || rgba.bytesPerLine() != bytesPerRow_)
        return std::nullopt;
    Frame frame{std::move(rgba), {}, {}};
    auto signatures = ScrollStitch::rowPrintsAndProfiles(frame.bytes(), width_, height_, std::size_t(bytesPerRow_),
        ignoringRight_);
    frame.prints = std::move(signatures.prints);
    frame.profiles = std::move(signatures.profiles);
    return frame;
}

ScrollStitcher::Outcome ScrollStitcher::add(const Frame& frame)
{
    if (isFull())
        return Outcome::same;
    const std::uint8_t* pixels = frame.rgba.constBits();
    const std::size_t rowBytes = std::size_t(bytesPerRow_);
    return joiner_.add(frame.prints, frame.profiles, [pixels, rowBytes](int i) {
        const std::uint8_t* row = pixels + rowBytes * std::size_t(i);
        return Row(row, row + rowBytes);
    });
}

std::optional<QImage> ScrollStitcher::result() const
{
    const auto& canvas = joiner_.canvas();
    if (!canvas)
        return std::nullopt;
    int rows = 0;
    canvas->visitAssembled([&](const Row&) { ++rows; });
    if (rows == 0)
        return std::nullopt;
    QImage picture(width_, rows, frameFormat);
    if (picture.isNull())
        return std::nullopt; // too large to hold
    int y = 0;
    canvas->visitAssembled([&](const Row& row) {
        std::memcpy(picture.scanLine(y++), row.data(), std::min(row.size(), std::size_t(bytesPerRow_)));
    });
    return picture;
}

} // namespace quillmere
