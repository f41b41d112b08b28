#pragma once

#include "core/capture/Annotation.h"
#include "core/capture/ScreenshotLine.h"
#include "platform/media/TextRecognizer.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Reads the text lines of a screenshot with their character boxes, and
// repaints them: fresh retyped-line marks, their refit after an edit, and
// translations drawn over the lines. Keeps no state; any thread. Geometry in
// picture pixels, origin top-left.
namespace quillmere::TextLines {

// A rectangle of a picture copied out as bytes: red, green, blue, unused.
struct Pixels {
    std::vector<std::uint8_t> bytes; // rows of exactly 4 · width bytes
    int width = 0;
    int height = 0;
    Point origin; // the picture pixel of the first byte

    // None under 1 px or when the picture cannot be cut there.
    static std::optional<Pixels> of(const Rect& rect, const QImage& picture);

    // The colour as whole 8-bit components.
    static std::array<int, 3> components(const DocumentColor& color);
    // Nearer to the ink than to the fill.
    static bool isInk(const std::uint8_t* pixel, const std::array<int, 3>& fill, const std::array<int, 3>& ink);
    double inkShare(const DocumentColor& fill, const DocumentColor& ink) const;
};

struct Colors {
    DocumentColor fill{1, 1, 1, 1};
    DocumentColor ink{0, 0, 0, 1};
    friend bool operator==(const Colors&, const Colors&) = default;
};

// The weights retyped words may take: regular, medium, semibold, bold.
inline constexpr std::array<double, 4> weights = {0, 0.23, 0.3, 0.4};

std::vector<ScreenshotLine> find(const QImage& picture);
// The lines of observations already made on a picture of that pixel size.
std::vector<ScreenshotLine> lines(const std::vector<TextRecognizer::Observation>& observations, double width,
                                  double height);

Annotation::Retext patch(const ScreenshotLine& line, const QImage& picture);
Annotation::Retext fit(const Annotation::Retext& retext, const QImage& picture);
// The picture with each replacement drawn over its line; none when no
// picture can be made.
std::optional<QImage> translated(const QImage& picture, const std::vector<ScreenshotLine>& lines,
                                 const std::map<int, std::string>& replacements);

// The parts the operations above are made of.
std::vector<PixelRect> characters(const TextRecognizer::Observation& observation, const PixelRect& line,
                                  double width, double height);
Colors sample(const Rect& rect, const QImage& picture);
double inkShare(const std::string& text, double size, double weight, double height);
std::vector<Rect> cutsOnGaps(std::vector<Rect> boxes, const Rect& line, const Pixels& pixels, const Colors& colors);

} // namespace quillmere::TextLines
