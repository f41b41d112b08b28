#include "app/selftest/HistoryPictureSuite.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePreviews.h"
#include "app/clipboard/ClipboardService.h"
#include "app/selftest/ClipboardRig.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/QrPage.h"
#include "app/selftest/ResultText.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/history/ClipStore.h"
#include "core/history/SmartAction.h"

#include <QUrl>

namespace quillmere::SelfTest {

namespace {

std::optional<ClipItem> newestPicture(ClipStore& store)
{
    const auto items = store.items(ClipFilter::image, "", 200);
    if (items.empty())
        return std::nullopt;
    return items.front();
}

// The screenshot road: a capture of the page shows a thumbnail that offers its link.
void qrThumbnail(const HistoryPictureRig& rig, const QImage& page)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    const PreferenceKeeper settings(preferences, {
                                                     {&Preferences::captureSound, &Preferences::setCaptureSound, "capture.sound"},
                                                     {&Preferences::captureSave, &Preferences::setCaptureSave, "capture.save"},
                                                     {&Preferences::capturePreview, &Preferences::setCapturePreview, "capture.preview"},
                                                     {&Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor, "capture.openEditor"},
                                                 });
    const PasteboardKeeper pasteboard;
    preferences.setCaptureSound(false);
    preferences.setCaptureSave(false);
    preferences.setCapturePreview(true);
    preferences.setCaptureOpenEditor(false);

    const auto screen = desktop::screens::main();
    if (!screen) {
        sinks.skip("QR thumbnail", "no screen");
        return;
    }
    std::unique_ptr<ClipStore> store;
    std::string error;
    try {
        store = std::make_unique<ClipStore>(rig.folder / "QRThumbHistory");
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (!store) {
        sinks.check(false, "open a history store: " + error);
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store));
    const std::unique_ptr<CaptureController> controller = rig.makeController(*service, preferences);
    CapturePreviews& previews = controller->previews();
    previews.replaceCapture(page, *screen);
    const QString expected = L("Open %@", QUrl(QString::fromUtf8(sampleLink)).host());
    const auto offered = [&previews, &expected] {
        const auto titles = previews.quickTitlesForTesting();
        return std::ranges::find(titles, expected) != titles.end();
    };
    sinks.wait(10, offered);
    std::vector<std::string> titles;
    for (const QString& title : previews.quickTitlesForTesting())
        titles.push_back(title.toStdString());
    sinks.check(offered(), "a screenshot's thumbnail offers to open its QR code (" + quotedList(titles) + ")");
    closeEverything(*controller, sinks);
    previews.waitForTesting();
}

} // namespace

HistoryPictureRig HistoryPictureRig::shipped(const SuiteContext& context)
{
    HistoryPictureRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.makePage = &qrPage;
    rig.makeService = [](std::unique_ptr<ClipStore> store) {
        return std::make_unique<ClipboardService>(std::move(store), Preferences::shared());
    };
    rig.preferences = &Preferences::shared();
    rig.makeController = [](ClipboardService& service, Preferences& preferences) {
        return std::make_unique<CaptureController>(&service, &preferences);
    };
    return rig;
}

void qrInHistoryAndThumbnail(const HistoryPictureRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto page = rig.makePage();
    const auto bytes = page ? pngData(*page) : std::nullopt;
    std::unique_ptr<ClipStore> store;
    try {
        if (bytes)
            store = std::make_unique<ClipStore>(rig.folder / "QRHistory");
    } catch (const std::exception&) {
    }
    if (!store) {
        sinks.check(false, "make a QR screenshot");
        return;
    }

    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store));
    ClipStore& history = service->store();
    service->record(CopiedImage{CopiedBytes(bytes->begin(), bytes->end())}, std::nullopt);
    sinks.wait(20, [&history] {
        const auto clip = newestPicture(history);
        return clip && clip->ocrText.has_value();
    });

    const auto clip = newestPicture(history);
    sinks.check(clip && SmartAction::codes(*clip) == std::vector<std::string>{sampleLink},
                "a QR code in a copied picture is read into the history");
    sinks.check(!history.items(ClipFilter::all, sampleLinkSearch, 200).empty(),
                "the picture is found by what its QR code says");
    const auto actions = clip ? SmartAction::actions(*clip) : std::vector<SmartAction>{};
    sinks.check(!actions.empty() && actions.front() == SmartAction{SmartAction::OpenLink{sampleLink}},
                "its card offers to open the link");

    qrThumbnail(rig, *page);
}

} // namespace quillmere::SelfTest
