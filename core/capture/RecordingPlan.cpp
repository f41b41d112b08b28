#include "core/capture/RecordingPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmere::RecordingPlan {

Size videoSize(Size area, double maxDimension)
{
    if (!(area.width > 0) || !(area.height > 0))
        return {};
    const double k = std::min(maxDimension / std::max(area.width, area.height), 1.0);
    const auto even = [k](double side) { return std::max(2.0, 2 * std::floor(k * side / 2)); };
    return {even(area.width), even(area.height)};
}

long long bitRate(Size video, int fps)
{
    const double rate = video.width * video.height * fps * 0.12;
    return static_cast<long long>(std::clamp(rate, 2'000'000.0, 60'000'000.0));
}

std::string timecode(double seconds)
{
    if (!std::isfinite(seconds))
        return "0:00";
    const long long t = seconds >= 0 ? static_cast<long long>(std::floor(std::min(seconds, 1e12))) : 0;
    char text[48];
    if (t < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", t / 60, t % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

double gifDelayHundredths(double duration, int fps, int maxFrames)
{
    const double start = std::max(2.0, std::round(100.0 / std::max(fps, 1)));
    // The smallest delay, from `start` on, at which the movie needs no more
    // than `frames` frames; found directly so that no limit and no length of
    // movie can keep a search going.
    const double frames = std::max(maxFrames, 1);
    const auto fits = [&](double delay) { return !(100 * duration / delay > frames); };
    double delay = std::max(start, std::ceil(100 * duration / frames));
    // The rounding of the two divisions can differ by one step; settle on the
    // exact smallest fitting delay. Bounded: beyond 2^53 a step changes nothing.
    for (int step = 0; step < 2 && delay > start && fits(delay - 1); ++step)
        delay -= 1;
    for (int step = 0; step < 2 && !fits(delay); ++step)
        delay += 1;
    return delay;
}

GIF gif(double duration, Size source, int fps, double maxWidth, int maxFrames)
{
    if (!(duration > 0) || !std::isfinite(duration) || !(source.width > 0) || !(source.height > 0))
        return GIF{{0.0}, 0.1, source};

    const double hundredths = gifDelayHundredths(duration, fps, maxFrames);
    const double delay = hundredths / 100;
    const double count = std::max(1.0, std::floor(duration / delay));

    GIF plan;
    plan.delay = delay;
    plan.times.reserve(static_cast<std::size_t>(count));
    for (double i = 0; i < count; ++i)
        plan.times.push_back(i * delay);

    const double k = std::min(1.0, maxWidth / source.width);
    plan.size = {std::max(1.0, std::round(source.width * k)), std::max(1.0, std::round(source.height * k))};
    return plan;
}

} // namespace quillmere::RecordingPlan
