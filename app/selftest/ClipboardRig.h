#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/history/ClipItem.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
class CaptureController;
class ClipboardService;
class ClipboardViewModel;
class ClipStore;
class Preferences;
} // namespace quillmere

namespace quillmere::SelfTest {

// What the history suites drive: a service over a scratch store (not
// started), a view model over it and a capture controller handing to it.
struct ClipboardRig {
    Sinks sinks;
    std::filesystem::path folder;
    Preferences* preferences = nullptr;
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>, Preferences&)> makeService;
    std::function<std::unique_ptr<ClipboardViewModel>(ClipboardService&, Preferences&)> makeModel;
    std::function<std::unique_ptr<CaptureController>(ClipboardService&, Preferences&)> makeController;
    // Deletes what a plain "Clear History" deletes.
    std::function<void(ClipStore&)> clearHistory;

    static ClipboardRig shipped(const SuiteContext& context);
};

// The store in that folder of the rig's, or none when it cannot be opened.
std::unique_ptr<ClipStore> openStore(const ClipboardRig& rig, const char* name);
// A picture of that size filled with the desktop's teal; none when it cannot be made.
std::optional<QImage> tealPicture(int width, int height);
// Records a plain text copy with no source application.
void copyText(ClipboardService& service, const std::string& text);
// The first of the store's unfiltered list (at most 200) that matches.
std::optional<ClipItem> firstItem(ClipStore& store, const std::function<bool(const ClipItem&)>& matching);
// The controller's previews, pins and editors go, as on quitting; a pause for the windows to leave.
void closeEverything(CaptureController& controller, const Sinks& sinks, double seconds = 0.4);

} // namespace quillmere::SelfTest
