#include "app/selftest/HistoryEditSuites.h"

#include "app/base/Localization.h"
#include "app/capture/CapturePreview.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardView.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/OffscreenView.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/history/ClipStore.h"
#include "core/support/Dates.h"


#include <algorithm>
#include <set>

namespace quillmere::SelfTest {

namespace {

std::vector<std::int64_t> idsOf(const std::vector<ClipItem>& items)
{
    std::vector<std::int64_t> ids;
    for (const ClipItem& item : items)
        ids.push_back(item.id);
    return ids;
}

} // namespace

void editHistoryImageAndFitPreview(const ClipboardRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    std::unique_ptr<ClipStore> store = openStore(rig, "EditImageHistory");
    const auto picture = tealPicture(800, 20);
    const auto png = picture ? pngData(*picture) : std::nullopt;
    if (!store || !png) {
        sinks.check(false, "prepare a short screenshot in history");
        return;
    }
    std::optional<ClipItem> entry;
    try {
        // A placeholder digest: editing does not depend on it.
        const std::uint8_t digest[] = {0x01};
        entry = store->add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(png->begin(), png->end()), digest, std::nullopt, std::nullopt, dates::now());
    } catch (const std::exception&) {
    }
    if (!entry) {
        sinks.check(false, "save the screenshot in history");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store), preferences);
    const std::unique_ptr<ClipboardViewModel> model = rig.makeModel(*service, preferences);
    std::optional<QImage> handed;
    model->onEditImage = [&handed](const QImage& given) { handed = given; };
    model->editImage(*entry);
    sinks.check(handed && handed->width() == 800 && handed->height() == 20,
                "history opens the full-resolution image for annotation");

    const CapturePreview preview(*picture, 1, std::nullopt, PreviewActions{[] {}, [] {}, [] {}, [] {}, [] {}, {}});
    sinks.check(preview.panel().frameGeometry().height() >= 104,
                "short screenshot preview reserves room for all three button rows");
}

void collections(const ClipboardRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    std::unique_ptr<ClipStore> opened = openStore(rig, "CollectionsHistory");
    if (!opened) {
        sinks.check(false, "open a history for collections");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(opened), preferences);
    for (const char* text : {"Thanks, I'll get back to you today.", "#7B4DFF", "221B Baker Street, London", "something else"})
        copyText(*service, text);
    const std::unique_ptr<ClipboardViewModel> model = rig.makeModel(*service, preferences);
    model->reload(false);

    ClipStore& store = service->store();
    const auto thanks = firstItem(store, [](const ClipItem& item) { return item.text.starts_with("Thanks"); });
    const auto colour = firstItem(store, [](const ClipItem& item) { return item.text == "#7B4DFF"; });
    std::optional<ClipCollection> replies, brand;
    if (thanks && colour) {
        replies = service->createCollection("Replies", thanks);
        brand = service->createCollection("Brand", colour);
    }
    if (!replies || !brand) {
        sinks.check(false, "make collections");
        return;
    }

    service->toggle(*colour, *replies);
    sinks.wait(0.1, {});
    model->setCollection(replies->id);
    sinks.check(model->loading(), "picking a collection reads its list in the background");
    for (int pass = 0; pass < 40 && model->loading(); ++pass)
        sinks.wait(0.05, {});
    const auto ids = idsOf(model->items());
    std::vector<std::string> names;
    for (const ClipCollection& collection : model->collections())
        names.push_back(collection.name);
    sinks.check(std::set(ids.begin(), ids.end()) == std::set<std::int64_t>{thanks->id, colour->id} &&
                    names == std::vector<std::string>{"Replies", "Brand"},
                "a collection shows just its items (" + std::to_string(ids.size()) + ")");

    service->toggle(*colour, *replies);
    sinks.wait(0.1, {});
    sinks.check(idsOf(model->items()) == std::vector{thanks->id}, "taking an item out of a collection");

    model->setCollection(std::nullopt);
    model->setFilter(ClipFilter::pinned);
    model->cycleFilter(false);
    model->cycleFilter(false);
    for (int step = 0; step < 8 && !model->collection(); ++step)
        model->cycleFilter(false);
    sinks.check(model->collection().has_value(), "Tab reaches the collections after the filters");

    rig.clearHistory(store);
    sinks.check(store.item(thanks->id) && store.item(colour->id), "clearing the history keeps collected items");

    model->setCollection(std::nullopt);
    model->setFilter(ClipFilter::all);
    OffscreenView window(QSize(760, 420));
    window.put(new ClipboardView(*model, Localization::shared()));
    window.settle(sinks);
    window.save(rig.folder / "collections.png");
}

} // namespace quillmere::SelfTest
