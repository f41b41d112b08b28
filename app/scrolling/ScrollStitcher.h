#pragma once

#include "core/capture/ScrollJoiner.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// Turns the pictures of one screen area into frames of pixel rows with row
// prints and profiles, lets the joiner place them and builds the tall
// picture from the rows it kept. Draws nothing and knows nothing of scrolling.
class ScrollStitcher {
public:
    using Row = std::vector<std::uint8_t>;
    using Joiner = ScrollJoiner<Row>;
    using Outcome = Joiner::Outcome;

    // One picture as premultiplied RGBA bytes (that byte order), the top row
    // first, rows of exactly 4 × width bytes, with one print and 64 profile
    // values per row.
    struct Frame {
        QImage rgba;
        std::vector<std::uint64_t> prints;
        std::vector<std::uint8_t> profiles;

        std::span<const std::uint8_t> bytes() const;
    };

    // The first picture's size in pixels, the screen's scale and the most
    // rows the canvas may reach.
    ScrollStitcher(int width, int height, double scale, int maxHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    int maxHeight() const { return maxHeight_; }
    int bytesPerRow() const { return bytesPerRow_; }
    // Columns at the right (a scroll bar) left out of prints and profiles.
    int ignoringRight() const { return ignoringRight_; }

    // The picture drawn to fill the frame size; nothing when it cannot be.
    std::optional<Frame> render(const QImage& picture) const;
    // Offers the frame to the joiner; once the canvas holds maxHeight rows
    // nothing is offered and the answer is `same`.
    Outcome add(const Frame& frame);
    // The tall picture so far; nothing before the first frame.
    std::optional<QImage> result() const;

    const Joiner& joiner() const { return joiner_; }
    // Rows on the canvas, 0 before the first frame.
    int canvasHeight() const { return joiner_.height(); }
    bool isFull() const { return canvasHeight() >= maxHeight_; }

private:
    int width_;
    int height_;
    int bytesPerRow_;
    int ignoringRight_;
    int maxHeight_;
    Joiner joiner_;
};

} // namespace quillmere
