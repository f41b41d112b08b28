#pragma once

#include "core/support/Bitmap.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace quillmere::media {

class GifWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An endlessly looping animated GIF with a palette of its own per frame.
// Written beside the target under a private name and moved into place by
// finish(), so the target never holds half a file; without finish() the
// partial file is removed.
class GifWriter {
public:
    struct Options {
        // libimagequant's speed, 1 (best) … 10 (fastest).
        int speed = 8;
        // 0 = plain remapping, 1 = full dithering.
        float dithering = 0;
    };

    // Throws GifWriteError when the file cannot be made.
    GifWriter(std::filesystem::path target, int width, int height, Options options);
    GifWriter(std::filesystem::path target, int width, int height) : GifWriter(std::move(target), width, height, Options{}) {}
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // One frame, shown for `delayHundredths`; pictures of another size are
    // placed at the top left and cut to the GIF's size. Throws.
    void add(const Bitmap& picture, int delayHundredths);
    int frames() const;

    // Completes the file and moves it over the target. Throws.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillmere::media
