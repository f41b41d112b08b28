#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/KeyEvent.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

// The shelf performed for the camera: eight sample clips of every kind in a
// history of its own, the real shelf opened over them and driven with keys,
// search, a paste, a peek and Shift-Return, a PNG frame of its panel after
// each step. The last flow of the full run.
namespace quillmere {
class ClipStore;
class Localization;
class Preferences;
class ShelfController;
} // namespace quillmere

namespace quillmere::SelfTest {

struct ShelfDemoRig {
    Sinks sinks;
    std::filesystem::path folder;
    Preferences* preferences = nullptr;
    Localization* localization = nullptr;
    std::function<bool()> mayRecordScreen;
    // Throws ScreenCaptureError when the window cannot be captured.
    std::function<QImage(std::uint32_t window)> captureWindow;
    // True when every byte reached the file.
    std::function<bool(const std::filesystem::path& file, const QByteArray& png)> writeFrame;
    // One key-down for the shelf's panel, handled during the waits that follow.
    std::function<void(ShelfController& shelf, int keyCode, desktop::ModifierFlags modifiers)> key;

    static ShelfDemoRig shipped(const Sinks& sinks, const std::filesystem::path& folder);
};

void shelfDemo(const Sinks& sinks, const std::filesystem::path& folder);
// The user's pasteboard and peek setting are back afterwards, however it ends.
void shelfDemo(const ShelfDemoRig& rig);

namespace ShelfDemo {

// The frames, in the order of the run, each written as "shelf-NAME.png".
inline constexpr const char* frameNames[] = {"1-open-0",         "1-open-1",      "1-open-2",    "1-open-3",
                                             "2-open",           "3-moved",       "4-quicklook-colour",
                                             "5-quicklook-code", "6-search",      "7-delete-burst",
                                             "8-closing",        "8b-paste-fly",  "9-peek"};

// Adds the sample clips, one of every look, the note pinned; a clip the
// store refuses is left out.
void fill(ClipStore& store, const std::filesystem::path& folder);
// A 900 × 560 chart of seven rounded bars on a dark gradient, as PNG.
std::optional<QByteArray> sampleImage();
// The key-down the demo posts for a key code: Return, Delete and the arrows
// carry the characters the window system gives them.
desktop::KeyEvent keyEvent(int keyCode, desktop::ModifierFlags modifiers);
// Posts the key-down to the shelf's panel behind the input already queued.
void key(ShelfController& shelf, int keyCode, desktop::ModifierFlags modifiers);

} // namespace ShelfDemo

} // namespace quillmere::SelfTest
