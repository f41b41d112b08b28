#include "app/selftest/HistoryPictureSuite.h"

#include "app/clipboard/ClipboardService.h"
#include "app/selftest/QrPage.h"
#include "app/shell/Preferences.h"
#include "core/history/ClipStore.h"
#include "core/history/SmartAction.h"

#include <QBuffer>

namespace quillmere::SelfTest {

namespace {

std::optional<CopiedBytes> png(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return std::nullopt;
    return CopiedBytes(bytes.begin(), bytes.end());
}

std::optional<ClipItem> newestPicture(ClipStore& store)
{
    const auto items = store.items(ClipFilter::image, "", 200);
    if (items.empty())
        return std::nullopt;
    return items.front();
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
    return rig;
}

void qrInHistoryAndThumbnail(const HistoryPictureRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto page = rig.makePage();
    const auto bytes = page ? png(*page) : std::nullopt;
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
    service->record(CopiedImage{*bytes}, std::nullopt);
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

    sinks.skip("QR code in a screenshot's thumbnail", "not part of this build yet");
}

} // namespace quillmere::SelfTest
