#pragma once

#include "app/selftest/SuiteRig.h"

#include <filesystem>

namespace quillmere {
class Preferences;
} // namespace quillmere

namespace quillmere::WatermarkSelfTest {

// The watermark pictures for people to look at: the suite's own pictures,
// run without windows, then the settings section, the editor's bar, its
// three popovers and, with windows, the editor itself, in the light and then
// the dark appearance and in the interface language chosen. Dates and times
// come from the fixed context, so two runs draw the same pixels.
struct ShotsRig {
    SelfTest::Sinks sinks;
    std::filesystem::path output;
    bool windows = true;
    Preferences* preferences = nullptr;

    // The shared settings; windows unless "--no-windows" is an argument.
    static ShotsRig shipped(const SelfTest::Sinks& sinks, const std::filesystem::path& output,
                            const QStringList& arguments);
};

// Each picture reports "drew FILE (W×H)" in pixels, or fails as "draw FILE".
// The user's watermark and capture settings, pasteboard and logo folder are
// put back on every way out, a stop by signal too.
void shots(const ShotsRig& rig);

} // namespace quillmere::WatermarkSelfTest
