#pragma once

#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SuiteRig.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
class ScrollStitcher;
} // namespace quillmere

namespace quillmere::SelfTest {

// Views cut out of a drawn page, joined the way a scrolling capture joins
// its frames, must give back the page pixel for pixel.
struct ScrollStitchRig {
    Sinks sinks;
    std::function<std::optional<ScrollPage>()> makePage;
    // A stitcher for 600 × 500 frames at scale 2, up to 30000 rows.
    std::function<std::unique_ptr<ScrollStitcher>()> makeStitcher;
    // The stitcher's joined picture so far.
    std::function<std::optional<QImage>(const ScrollStitcher&)> joined;

    static ScrollStitchRig shipped(const SuiteContext& context);
};

void scrollingStitch(const ScrollStitchRig& rig);

} // namespace quillmere::SelfTest
