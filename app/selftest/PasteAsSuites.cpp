#include "app/selftest/PasteAsSuites.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePreviews.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"


#include <algorithm>

namespace quillmere::SelfTest {

namespace {

constexpr const char* trackedLink = "https://shop.example.com/item?id=7&utm_source=news&fbclid=abc";
constexpr const char* trackedLinkWithClickID = "https://shop.example.com/item?id=7&utm_source=news&fbclid=abc&gclid=x";
constexpr const char* cleanLink = "https://shop.example.com/item?id=7";
constexpr const char* plainLink = "https://example.com/?id=1";
constexpr const char* jsonText = R"({"b":1,"a":[true]})";

std::string pastedText()
{
    return desktop::Pasteboard::general().string(desktop::pasteboardType::string).value_or("");
}

void openEditorRightAway(const ClipboardRig& rig, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    const auto screen = desktop::screens::main();
    if (!screen) {
        sinks.skip("a capture that opens the editor", "no screen");
        return;
    }
    const auto picture = tealPicture(400, 300);
    if (!picture) {
        sinks.check(false, "draw a picture for the editor capture");
        return;
    }
    std::unique_ptr<ClipStore> store = openStore(rig, "OpenEditorHistory");
    if (!store) {
        sinks.check(false, "open a history for the editor capture");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store), preferences);
    const std::unique_ptr<CaptureController> controller = rig.makeController(*service, preferences);
    preferences.setCaptureSound(false);
    preferences.setCaptureSave(false);
    preferences.setCaptureOpenEditor(true);
    controller->delivery().deliverImage(*picture, CaptureContext{*screen, std::nullopt}, std::nullopt);
    sinks.wait(0.6, {});
    sinks.check(controller->editors().size() == 1 && controller->previews().previews().empty(),
                "with Open the editor right away, a capture opens the editor, no thumbnail");
    closeEverything(*controller, sinks);
    controller->delivery().waitForTesting();
}

} // namespace

void pasteAs(const ClipboardRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    const PasteboardKeeper pasteboard;
    std::unique_ptr<ClipStore> opened = openStore(rig, "PasteAsHistory");
    if (!opened) {
        sinks.check(false, "open a history for Paste As");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(opened), preferences);
    copyText(*service, trackedLink);
    copyText(*service, jsonText);
    const std::unique_ptr<ClipboardViewModel> model = rig.makeModel(*service, preferences);
    ClipboardViewModel& history = *model;
    // Onto the pasteboard instead of into another application.
    history.onPaste = [&history](const ClipItem& item, bool plain) { history.putOnPasteboard(item, plain); };
    sinks.wait(0.1, {});

    ClipStore& store = service->store();
    const auto link = firstItem(store, [](const ClipItem& item) { return item.kind == ClipKind::link; });
    const auto json = firstItem(store, [](const ClipItem& item) { return item.text.starts_with("{"); });
    if (!link || !json) {
        sinks.check(false, "the copies are in the history");
        return;
    }
    const auto offered = TextTransform::applicable(link->text);
    sinks.check(std::ranges::find(offered, TextTransform(TextTransform::cleanLink)) != offered.end(),
                "Paste As offers a link without tracking");

    const auto pasteAs = [&history](const ClipItem& item, TextTransform transform) {
        history.pendingTransform = transform;
        history.setSelectedID(item.id);
        history.onPaste(item, true);
    };
    pasteAs(*link, TextTransform::cleanLink);
    sinks.check(pastedText() == cleanLink, "Paste As › Link Without Tracking pastes the clean link");
    pasteAs(*json, TextTransform::jsonPretty);
    sinks.check(pastedText().find("\n  \"a\": [") != std::string::npos, "Paste As › Pretty JSON pastes it indented");
    history.onPaste(*link, false);
    sinks.check(pastedText() == trackedLink, "the next ordinary paste is as copied again");
}

void cleanLinksAndOpenEditor(const ClipboardRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    const PreferenceKeeper settings(preferences, {
                                                     {&Preferences::cleanLinksOnCopy, &Preferences::setCleanLinksOnCopy, "clip.cleanLinks"},
                                                     {&Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor, "capture.openEditor"},
                                                     {&Preferences::captureSound, &Preferences::setCaptureSound, "capture.sound"},
                                                     {&Preferences::captureSave, &Preferences::setCaptureSave, "capture.save"},
                                                 });
    const PasteboardKeeper pasteboard;
    struct Quiet {
        Quiet() { ClipboardService::quiet = true; }
        ~Quiet() { ClipboardService::quiet = false; }
    } quiet;

    std::unique_ptr<ClipStore> opened = openStore(rig, "CleanHistory");
    if (!opened) {
        sinks.check(false, "open a history for clean links");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(opened), preferences);
    ClipStore& store = service->store();
    const auto newest = [&store] {
        const auto items = store.items(ClipFilter::all, "", 200);
        return items.empty() ? std::string() : items.front().text;
    };

    preferences.setCleanLinksOnCopy(false);
    copyText(*service, trackedLink);
    sinks.check(newest() == trackedLink && service->linksCleaned() == 0, "with the setting off, links stay as copied");
    preferences.setCleanLinksOnCopy(true);
    copyText(*service, trackedLinkWithClickID);
    sinks.check(newest() == cleanLink && pastedText() == cleanLink,
                "with it on, the clean link is what is kept and what pastes");
    copyText(*service, plainLink);
    sinks.check(service->linksCleaned() == 1, "a link without tracking is left alone");

    openEditorRightAway(rig, preferences);
}

} // namespace quillmere::SelfTest
