#pragma once

#include "app/selftest/SuiteRig.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
class PinnedImage;
}

namespace quillmere::SelfTest {

// Pictures pinned on the screen: their words, the code on one and its
// link, and clicking through.
struct PinRig {
    Sinks sinks;
    QImage picture;
    std::function<std::unique_ptr<PinnedImage>(const QImage& picture, double scale)> makePin;
    std::function<std::optional<QImage>()> makePage;

    static PinRig shipped(const SuiteContext& context);
};

void pinLiveText(const PinRig& rig);

} // namespace quillmere::SelfTest
