#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/BackdropLayout.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QSizeF>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QPainter;

// Draws a screenshot on its background: fill, soft shadow, rounded corners
// and aspect, and the blurred desktop picture the "desktop picture" fill
// uses. Pictures are Format_ARGB32_Premultiplied. `render` and
// `backgroundLayer` are safe on any thread; `wallpaper` belongs to the main
// thread (it keeps a one-entry cache).
namespace quillmere::BackdropRenderer {

// The picture framed by the backdrop at `scale` pixels per point: the very
// same picture (same cacheKey) when the backdrop changes nothing, else a new
// picture of the layout's canvas size; none when no picture can be made.
// Without `dominant` the dominant fills sample the picture.
std::optional<QImage> render(const QImage& picture, const Backdrop& backdrop, double scale,
                             const std::optional<QImage>& wallpaper, std::optional<std::uint32_t> dominant);

// The background of a layout without the picture (fill, shadow and the
// picture's black shape), reduced so its longer side is at most `maxSide`
// pixels; never enlarged. Reads only the backdrop's fill and shadow.
std::optional<QImage> backgroundLayer(const Backdrop& backdrop, const BackdropLayout& layout,
                                      const std::optional<QImage>& wallpaper, std::uint32_t dominant, int maxSide);

// The picture's dominant colour, 0xRRGGBB (see BackdropColors::dominantColor).
std::uint32_t dominantColor(const QImage& picture);

// A screen's desktop picture, as the desktop reports it: a file, or a way to
// read its pixels (only called when the cache does not hold it yet); `key`
// names it for the cache (a file's path, the root pixmap's id).
struct DesktopPicture {
    std::string key;
    std::filesystem::path file;
    std::function<QImage()> read;
};
using DesktopPictureSource = std::function<std::optional<DesktopPicture>(const desktop::Screen&)>;

// Where `wallpaper` asks for desktop pictures. By default the desktop's own
// (ScreenCapture::desktopPicture: the sim's wallpaper files, the live root
// pixmap); tests may put another here. An empty source means none.
void setDesktopPictureSource(DesktopPictureSource source);

// The blurred desktop picture of the screen (the main screen when none):
// at most 1400 pixels a side, blurred with sigma 28 and saturated by 1.15.
// The last one made is kept and given again while the desktop reports the
// same key. None when there is no screen, no picture or it cannot be read.
std::optional<QImage> wallpaper(const std::optional<desktop::Screen>& screen = std::nullopt);
std::optional<QImage> wallpaper(const std::optional<desktop::Screen>& screen, const DesktopPictureSource& source);

// A new transparent picture of the size, each side truncated and at least 1
// pixel; a null image when it cannot be made.
QImage context(QSizeF size);

// Paints the gradient over the rectangle (evenly spaced colours along the
// angle's axis, end colours extended).
void fillGradient(const Backdrop::Gradient& gradient, const QRectF& rect, QPainter& painter);

} // namespace quillmere::BackdropRenderer
