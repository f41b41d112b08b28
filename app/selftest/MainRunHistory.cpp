#include "app/selftest/MainRunSteps.h"

#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/selftest/PreferenceKeeper.h"
#include "core/history/ClipStore.h"

namespace quillmere::SelfTest {

namespace {

// Lets events flow for the slice whatever happens.
void pump(const Sinks& sinks, double seconds)
{
    sinks.wait(seconds, [] { return false; });
}

} // namespace

std::unique_ptr<ClipboardService> scratchHistory(const MainRunRig& rig, const char* folder)
{
    try {
        return std::make_unique<ClipboardService>(std::make_unique<ClipStore>(rig.folder / folder), Preferences::shared());
    } catch (const std::exception& error) {
        rig.sinks.check(false, std::string("open a history store: ") + error.what());
        return nullptr;
    }
}

void clipboardHistory(const MainRunRig& rig, const QByteArray& annotated)
{
    const Sinks& sinks = rig.sinks;
    const std::unique_ptr<ClipboardService> opened = scratchHistory(rig, "History");
    if (!opened)
        return;
    ClipboardService& service = *opened;
    ClipStore& history = service.store();

    service.recordCapture(CopiedBytes(annotated.begin(), annotated.end()));
    service.finishWrites();
    sinks.check(!history.items(ClipFilter::image, "", 200).empty(), "capture lands in clipboard history");
    const auto found = [&history] { return !history.items(ClipFilter::all, "invoice", 200).empty(); };
    sinks.wait(15, found);
    sinks.check(found(), "capture is searchable by the words in it");

    service.recordCapturedText("Copied from screen");
    service.finishWrites();
    const auto text = history.items(ClipFilter::all, "copied screen", 200);
    sinks.check(!text.empty() && text.front().kind == ClipKind::text, "captured text lands in history");

    // The user's settings file ends as it was, the switch unstored when it was.
    const PreferenceKeeper keeper(Preferences::shared(), {{&Preferences::paused, &Preferences::setPaused, "clip.paused"}});
    ClipboardViewModel view(service, Preferences::shared());
    Preferences::shared().setPaused(true);
    pump(sinks, 0.1);
    sinks.check(view.paused(), "history views know recording is paused");
    view.preferences().setPaused(false);
    pump(sinks, 0.1);
    sinks.check(!Preferences::shared().paused() && !view.paused(), "Resume in the history turns recording back on");
}

} // namespace quillmere::SelfTest
