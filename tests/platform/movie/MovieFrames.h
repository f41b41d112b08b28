#pragma once

#include "platform/media/MovieWriter.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quillmere::testing {

// A BGRA frame of one colour.
inline std::vector<std::uint8_t> solidFrame(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 255;
    }
    return pixels;
}

// Interleaved samples of a sine.
inline std::vector<float> sine(double hz, int channels, int frames, std::int64_t firstSample, float level = 0.3f)
{
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] = level
                * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(firstSample + i) / 48000.0));
    return samples;
}

} // namespace quillmere::testing
