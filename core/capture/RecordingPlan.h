#pragma once

#include "core/capture/RectMath.h"

#include <string>
#include <vector>

// The arithmetic of screen recording: video size, bit rate, time texts and
// the frame plan that turns a movie into an animated GIF.
namespace quillmere::RecordingPlan {

struct GIF {
    std::vector<double> times; // seconds from the movie's start, ascending
    double delay = 0.1;        // seconds per frame, a whole number of hundredths
    Size size;                 // output frame size in pixels
    friend bool operator==(const GIF&, const GIF&) = default;
};

// Scaled down to fit `maxDimension`, each side even and at least 2; 0 × 0 for an empty area.
Size videoSize(Size area, double maxDimension);

// H.264 bits per second, 2 000 000 … 60 000 000.
long long bitRate(Size video, int fps);

// "0:59", "1:02:05".
std::string timecode(double seconds);

// Frame delays are fitted so that at most `maxFrames` frames cover the whole
// movie, slowing the animation rather than cutting the movie short.
GIF gif(double duration, Size source, int fps, double maxWidth, int maxFrames);

// The delay in hundredths of a second that `gif` uses.
double gifDelayHundredths(double duration, int fps, int maxFrames);

} // namespace quillmere::RecordingPlan
