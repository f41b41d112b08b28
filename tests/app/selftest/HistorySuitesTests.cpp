#include "SuiteFixture.h"

#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePreview.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/HistoryEditSuites.h"
#include "app/selftest/PasteAsSuites.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct HistorySuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    HistorySuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& settings = start();
        testing::seedUser(settings);
        settings.setCaptureSound(true);
        settings.setCapturePreview(true);
    }

    SelfTest::ClipboardRig rig()
    {
        SelfTest::ClipboardRig rig = SelfTest::ClipboardRig::shipped({recorder.sinks(), work.path(), {}});
        rig.preferences = preferences.get();
        return rig;
    }
};

using Suite = void (*)(const SelfTest::ClipboardRig&);

TEST(HistorySuites, EachRunsCleanAndLeavesSettingsAndPasteboardAsFound)
{
    struct Case {
        const char* name;
        Suite suite;
        std::size_t passes;
        const char* store;
    };
    const std::vector<Case> cases{
        {"Paste As", &SelfTest::pasteAs, 4, "PasteAsHistory"},
        {"clean links", &SelfTest::cleanLinksAndOpenEditor, 4, "CleanHistory"},
        {"edit and fit", &SelfTest::editHistoryImageAndFitPreview, 2, "EditImageHistory"},
        {"collections", &SelfTest::collections, 5, "CollectionsHistory"},
    };
    for (const Case& c : cases) {
        HistorySuiteFixture f;
        const testing::Untouched before(f.dir.path());
        c.suite(f.rig());
        EXPECT_TRUE(f.recorder.failures().empty()) << c.name << "\n" << f.recorder.all();
        EXPECT_EQ(f.recorder.starting("PASS  ").size(), c.passes) << c.name << "\n" << f.recorder.all();
        EXPECT_GT(ClipStore(f.work.path() / c.store).count(), 0) << c.name;
        EXPECT_TRUE(before.same()) << c.name << ": settings and pasteboard as the user left them";
        EXPECT_FALSE(ClipboardService::quiet) << c.name;
    }
}

TEST(HistorySuites, CollectionsLeavesAPictureOfTheList)
{
    HistorySuiteFixture f;
    SelfTest::collections(f.rig());
    const QImage picture(QString::fromStdString((f.work.path() / "collections.png").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 760);
    EXPECT_TRUE(f.recorder.has("PASS  a collection shows just its items (2)")) << f.recorder.all();
    EXPECT_EQ(ClipStore(f.work.path() / "CollectionsHistory").count(), 2) << "the collected two stay";
}

TEST(HistorySuites, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        Suite suite;
        std::function<void(SelfTest::ClipboardRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const auto blockFolder = [](const char* name) {
        return [name](SelfTest::ClipboardRig& rig) { std::ofstream(rig.folder / name) << "not a folder"; };
    };
    const std::vector<Case> cases{
        {"Paste As without a history", &SelfTest::pasteAs, blockFolder("PasteAsHistory"),
         {"FAIL  open a history for Paste As"}},
        {"clean links without a history", &SelfTest::cleanLinksAndOpenEditor, blockFolder("CleanHistory"),
         {"FAIL  open a history for clean links"}},
        {"the editor capture without its history", &SelfTest::cleanLinksAndOpenEditor, blockFolder("OpenEditorHistory"),
         {"FAIL  open a history for the editor capture"}},
        {"a paste that ignores the chosen transform", &SelfTest::pasteAs,
         [](SelfTest::ClipboardRig& rig) {
             rig.makeModel = [](ClipboardService& service, Preferences& preferences) {
                 auto model = std::make_unique<ClipboardViewModel>(service, preferences);
                 QObject::connect(model.get(), &ClipboardViewModel::selectedIDChanged, model.get(),
                                  [raw = model.get()] { raw->pendingTransform.reset(); });
                 return model;
             };
         },
         {"FAIL  Paste As › Link Without Tracking pastes the clean link", "FAIL  Paste As › Pretty JSON pastes it indented"}},
        {"a link cleaner keeping utm_source", &SelfTest::cleanLinksAndOpenEditor,
         [](SelfTest::ClipboardRig& rig) {
             rig.makeService = [](std::unique_ptr<ClipStore> store, Preferences& preferences) {
                 auto service = std::make_unique<ClipboardService>(std::move(store), preferences);
                 // Drops the click ids only.
                 service->setLinkCleaner([](const std::string& link) -> std::optional<std::string> {
                     const auto query = link.find("&fbclid=");
                     return query == std::string::npos ? std::nullopt : std::optional(link.substr(0, query));
                 });
                 return service;
             };
         },
         {"FAIL  with it on, the clean link is what is kept and what pastes"}},
        {"a capture that opens the thumbnail", &SelfTest::cleanLinksAndOpenEditor,
         [](SelfTest::ClipboardRig& rig) {
             rig.makeController = [](ClipboardService& service, Preferences& preferences) {
                 auto controller = std::make_unique<CaptureController>(&service, &preferences);
                 // Delivery without its editor hand-off falls through to the thumbnail.
                 controller->delivery().setAnnotate({});
                 return controller;
             };
         },
         {"FAIL  with Open the editor right away, a capture opens the editor, no thumbnail"}},
        {"an edit without a history", &SelfTest::editHistoryImageAndFitPreview, blockFolder("EditImageHistory"),
         {"FAIL  prepare a short screenshot in history"}},
        {"a clear that drops collected clips", &SelfTest::collections,
         [](SelfTest::ClipboardRig& rig) { rig.clearHistory = [](ClipStore& store) { store.clear(true); }; },
         {"FAIL  clearing the history keeps collected items"}},
        {"collections without a history", &SelfTest::collections, blockFolder("CollectionsHistory"),
         {"FAIL  open a history for collections"}},
    };
    for (const Case& c : cases) {
        HistorySuiteFixture f;
        const testing::Untouched before(f.dir.path());
        SelfTest::ClipboardRig rig = f.rig();
        c.breakIt(rig);
        c.suite(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << c.what << "\n" << f.recorder.all();
        EXPECT_TRUE(before.same()) << c.what;
    }
}

} // namespace
} // namespace quillmere
