#include "app/selftest/ClipboardRig.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/selftest/SystemColors.h"
#include "core/history/ClipStore.h"

#include <QColor>
#include <QColorSpace>

#include <algorithm>

namespace quillmere::SelfTest {

ClipboardRig ClipboardRig::shipped(const SuiteContext& context)
{
    ClipboardRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.preferences = &Preferences::shared();
    rig.makeService = [](std::unique_ptr<ClipStore> store, Preferences& preferences) {
        return std::make_unique<ClipboardService>(std::move(store), preferences);
    };
    rig.makeModel = [](ClipboardService& service, Preferences& preferences) {
        return std::make_unique<ClipboardViewModel>(service, preferences);
    };
    rig.makeController = [](ClipboardService& service, Preferences& preferences) {
        return std::make_unique<CaptureController>(&service, &preferences);
    };
    rig.clearHistory = [](ClipStore& store) { store.clear(false); };
    return rig;
}

std::unique_ptr<ClipStore> openStore(const ClipboardRig& rig, const char* name)
{
    try {
        return std::make_unique<ClipStore>(rig.folder / name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<QImage> tealPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    picture.setColorSpace(QColorSpace::SRgb);
    picture.fill(QColor::fromRgbF(SystemColors::teal.r, SystemColors::teal.g, SystemColors::teal.b));
    return picture;
}

void copyText(ClipboardService& service, const std::string& text)
{
    service.record(CopiedText{text, std::nullopt}, std::nullopt);
    // Stored before the suite looks, as a user's look comes later.
    service.finishWrites();
}

std::optional<ClipItem> firstItem(ClipStore& store, const std::function<bool(const ClipItem&)>& matching)
{
    const std::vector<ClipItem> items = store.items(ClipFilter::all, "", 200);
    const auto found = std::ranges::find_if(items, matching);
    return found == items.end() ? std::nullopt : std::optional(*found);
}

void closeEverything(CaptureController& controller, const Sinks& sinks, double seconds)
{
    controller.closeEverythingForTesting();
    sinks.wait(seconds, {});
}

} // namespace quillmere::SelfTest
