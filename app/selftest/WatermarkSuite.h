#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/capture/Backdrop.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
class CaptureController;
class ClipboardService;
class ClipStore;
class Preferences;
} // namespace quillmere

namespace quillmere::WatermarkSelfTest {

// The watermark feature end to end on pictures made here: the ready-made
// presets, the corner signature read back at scale 2 and 3, placeholders
// without a value, the tiled pattern on samples and a long page, logos,
// backgrounds, JPEG output and, with windows, every capture's delivery.
struct Rig {
    SelfTest::Sinks sinks;
    // The suite's pictures go into its "Watermark" folder.
    std::filesystem::path folder;
    bool windows = true;
    Preferences* preferences = nullptr;
    std::function<std::optional<QImage>(bool dark)> sample;
    using Compose = std::function<std::optional<QImage>(const QImage&, const std::optional<Backdrop>&, const Watermark&,
                                                        const WatermarkContext&, double scale)>;
    Compose compose;
    std::function<std::optional<QImage>(const QImage&, const Backdrop&, double scale)> frame;
    std::function<std::optional<std::string>(const QImage&)> recognizeText;
    std::function<std::optional<std::string>(const QImage&)> storeLogo;
    // Every capture: a service over the scratch store, not started, and a
    // capture controller over it.
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>)> makeService;
    std::function<std::unique_ptr<CaptureController>(ClipboardService&)> makeController;

    static Rig shipped(const SelfTest::SuiteContext& context);
};

void run(const Rig& rig);

} // namespace quillmere::WatermarkSelfTest
