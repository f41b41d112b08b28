#pragma once

#include "core/capture/Backdrop.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pictures whose every pixel is known in advance, for the self-test's
// pixel checks. They are RGBA8888 premultiplied in sRGB. Drawing positions
// are given with the origin at the bottom-left corner, y up; reading and
// cropping count from the top-left corner, y down.
namespace quillmere::SelfTest {

// One pixel's colour, 0 to 1 per channel; all -1 when none could be read.
struct RGB {
    double r = -1;
    double g = -1;
    double b = -1;
    bool isUnread() const { return r < 0 && g < 0 && b < 0; }
    friend bool operator==(const RGB&, const RGB&) = default;
};

// A light page with twelve colour bars (x 820 to 1119, 300 to 399 up from
// the bottom) and the text at (100, 360) in 44-point type; none for a size
// no bitmap can have.
std::optional<QImage> makeImage(int width, int height, std::string_view text);
// A transparent picture of that size; none for a size no bitmap can have.
std::optional<QImage> blankImage(int width, int height);
RGB pixel(const QImage& picture, int x, int y);

// One line of black text in the regular system font, its box's lower-left
// corner given from the bottom-left corner of the page.
struct PageLine {
    std::string text;
    QPointF lowerLeft;
    double points = 17;
};
// A white page with the lines on it; none for a size no bitmap can have.
std::optional<QImage> textPage(int width, int height, const std::vector<PageLine>& lines);
// The pictures one below the other, each as wide as the first; none for an
// empty list.
std::optional<QImage> stacked(const std::vector<QImage>& pictures);
// Equal pixel for pixel, without tolerance.
bool samePixels(const QImage& a, const QImage& b);
// The picture as PNG bytes; none when it cannot be encoded.
std::optional<QByteArray> pngData(const QImage& picture);
// The background the runs show a picture in: a gradient, wide padding,
// round corners and a strong shadow.
Backdrop showcaseBackdrop();
// Sizes as check names print them, "600×400": the whole parts.
std::string sizeText(double width, double height);
std::string sizeText(const QImage& picture);

// A long page of numbered word lines that repeats every 420 pixels, and a
// sticky header to put on top of every scrolled view of it.
struct ScrollPage {
    static constexpr int width = 600;
    static constexpr int height = 3000;
    static constexpr int barHeight = 60;
    static constexpr int viewHeight = 440;
    static constexpr std::array<int, 15> scrolls{0, 12, 40, 41, 120, 300, 300, 280, 500, 900, 1300, 1700, 2100, 2500, 2560};
    static constexpr std::array<const char*, 10> words{"invoice", "total", "scroll", "capture", "menu",
                                                        "window", "pixel", "frame", "notch", "shelf"};

    QImage content;
    QImage bar;

    static std::optional<ScrollPage> make();
    // The text of line i (from 0): "Line 1: invoice frame menu", …
    static std::string line(int index);
    // The bar over the 440-pixel window of the page that starts at the offset.
    std::optional<QImage> view(int offset) const;
};

// Maps a rectangle given from the bottom-left corner into the picture's
// top-left coordinates.
QRectF fromBottomLeft(const QRectF& rect, int pictureHeight);

} // namespace quillmere::SelfTest
