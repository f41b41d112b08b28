#pragma once

#include "app/selftest/SuiteRig.h"

#include <functional>
#include <memory>

namespace quillmere {
class CaptureController;
class ClipboardService;
class ClipStore;
class Preferences;
} // namespace quillmere

namespace quillmere::SelfTest {

// A QR code in a copied picture reaches the history's recognised text, its
// search and the clip's quick actions; in a screenshot, its thumbnail.
struct HistoryPictureRig {
    Sinks sinks;
    std::filesystem::path folder;
    std::function<std::optional<QImage>()> makePage;
    // A service over the scratch store, not started.
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>)> makeService;
    Preferences* preferences = nullptr;
    std::function<std::unique_ptr<CaptureController>(ClipboardService&, Preferences&)> makeController;

    static HistoryPictureRig shipped(const SuiteContext& context);
};

void qrInHistoryAndThumbnail(const HistoryPictureRig& rig);

} // namespace quillmere::SelfTest
