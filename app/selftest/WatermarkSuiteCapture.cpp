#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePreviews.h"
#include "app/clipboard/ClipboardService.h"
#include "app/editor/AnnotationModel.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/WatermarkKit.h"
#include "app/selftest/WatermarkSuiteRun.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Screens.h"

#include <algorithm>
#include <chrono>

namespace quillmere::WatermarkSelfTest {

namespace {

std::optional<QImage> keptPicture(ClipStore& store)
{
    const auto items = store.items(ClipFilter::image, "", 200);
    if (items.empty() || !items.front().imagePath)
        return std::nullopt;
    const QImage picture(QString::fromStdString(store.payloadURL(*items.front().imagePath).string()));
    return picture.isNull() ? std::nullopt : std::optional(picture);
}

std::optional<QImage> copiedPicture()
{
    const auto data = desktop::Pasteboard::general().data(desktop::pasteboardType::png);
    if (!data)
        return std::nullopt;
    const QImage picture = QImage::fromData(*data, "PNG");
    return picture.isNull() ? std::nullopt : std::optional(picture);
}

// Previews, pins and editors the controller shows, as a user would close them.
void closeEverything(const Run& run, CaptureController& controller, double seconds)
{
    controller.closeEverythingForTesting();
    pause(run, seconds);
}

} // namespace

void everyCapture(const Run& run)
{
    const Rig& rig = run.rig;
    const SelfTest::Sinks& sinks = rig.sinks;
    const auto screens = desktop::screens::all();
    std::unique_ptr<ClipStore> store;
    try {
        if (!screens.empty())
            store = std::make_unique<ClipStore>(rig.folder / "WatermarkHistory");
    } catch (const std::exception&) {
    }
    if (!store) {
        check(run, false, "open a history for watermarks");
        return;
    }
    const CaptureContext capture{screens.front(), std::nullopt};
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store));
    const std::unique_ptr<CaptureController> controller = rig.makeController(*service);
    CaptureDelivery& delivery = controller->delivery();
    Preferences& preferences = *rig.preferences;

    preferences.setWatermarkPresets(preferences.factoryWatermarks());
    preferences.setWatermarkAlways(true);
    preferences.setWatermarkAutoID(preferences.watermarkPresets().items().front().id);
    preferences.setCaptureSound(false);
    preferences.setCaptureSave(false);
    preferences.setCaptureCopy(true);
    preferences.setCapturePreview(true);
    preferences.setCaptureOpenEditor(false);
    preferences.setBackdropAlways(false);
    preferences.setCaptureToHistory(true);

    ClipStore& history = service->store();
    delivery.deliverImage(run.light, capture, std::nullopt);
    sinks.wait(5, [&history, &controller] {
        return history.items(ClipFilter::image, "", 200).size() == 1 && controller->previews().previews().size() == 1;
    });
    const auto copy = copiedPicture();
    const auto kept = keptPicture(history);
    check(run, copy && copy->width() == run.light.width() && changed(run.light, *copy, std::nullopt, 0.02) > 0,
          "with a watermark on every screenshot, the copy has it");
    check(run, kept && kept->width() == run.light.width() && changed(run.light, *kept, std::nullopt, 0.02) == 0,
          "and the history keeps the screenshot without it");
    closeEverything(run, *controller, 0.4);

    preferences.setCapturePreview(false);
    preferences.setCaptureOpenEditor(true);
    delivery.deliverImage(run.light, capture, std::nullopt);
    sinks.wait(3, [&controller] { return controller->editors().size() == 1; });
    const auto models = controller->editorModelsForTesting();
    if (models.empty()) {
        check(run, false, "a capture opens the editor");
    } else {
        AnnotationModel& editor = *models.front();
        const auto on = editor.result(true);
        const auto plain = editor.result(false);
        editor.setWatermark(std::nullopt);
        const auto off = editor.result(true);
        check(run,
              on && changed(run.light, *on) > 0 && plain && changed(run.light, *plain) == 0 && off &&
                  changed(run.light, *off) == 0,
              "the editor opens with the automatic watermark on, and one click takes it off");
    }
    closeEverything(run, *controller, 0.4);

    preferences.setCaptureOpenEditor(false);
    preferences.setCaptureToHistory(false);
    const auto large = scaled(run.light, 3);
    if (!large)
        return;
    // The middle of five deliveries; one that does not end in time counts its 5 s.
    const auto average = [&](bool watermarked) {
        preferences.setWatermarkAlways(watermarked);
        std::vector<double> seconds;
        for (int time = 0; time < 5; ++time) {
            const auto before = delivery.lastDeliverySecondsForTesting();
            const auto start = std::chrono::steady_clock::now();
            delivery.deliverImage(*large, capture, std::nullopt);
            sinks.wait(5, [&] { return delivery.lastDeliverySecondsForTesting() != before; });
            const bool done = delivery.lastDeliverySecondsForTesting() != before;
            seconds.push_back(done ? *delivery.lastDeliverySecondsForTesting()
                                   : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        return seconds[2];
    };
    const double none = average(false);
    const auto presets = preferences.watermarkPresets().items();
    preferences.setWatermarkAutoID(presets.front().id);
    const double signature = average(true);
    preferences.setWatermarkAutoID(presets.size() > 1 ? presets[1].id : presets.front().id);
    const double pattern = average(true);
    char name[200];
    std::snprintf(name, sizeof name,
                  "a %d×%d capture takes %.0f ms without a watermark, %.0f ms with the signature, %.0f ms with the pattern",
                  large->width(), large->height(), none * 1000, signature * 1000, pattern * 1000);
    check(run, signature - none < 0.25 && pattern - none < 0.5, name);
    delivery.waitForTesting();
    closeEverything(run, *controller, 0.3);
}

} // namespace quillmere::WatermarkSelfTest
