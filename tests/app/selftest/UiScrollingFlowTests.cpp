#include "SuiteFixture.h"

#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/selftest/UiFlow.h"
#include "app/selftest/UiScrollingFlow.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QApplication>
#include <QColorSpace>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

// A capture controller copying to the pasteboard and keeping its captures
// in a history of its own, as the interface flow hands it over.
struct ScrollingFlowFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<CaptureController> controller;

    ScrollingFlowFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& settings = start();
        testing::seedUser(settings);
        settings.setCaptureCopy(true);
        settings.setCapturePreview(false);
        settings.setCaptureSound(false);
        service = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(work.path() / "UIHistory"), settings);
        controller = std::make_unique<CaptureController>(service.get(), &settings);
        ScrollingCaptureStarter::install(*controller);
    }

    ClipStore& store() { return service->store(); }

    SelfTest::ScrollingFlowRig rig(const desktop::Screen& screen)
    {
        return SelfTest::ScrollingFlowRig::shipped(recorder.sinks(), *controller, screen, store());
    }

    std::vector<ClipItem> pictures() { return store().items(ClipFilter::image, "", 200); }

    // Nothing of the flow's still runs or shows; a failure's message fades by itself.
    bool settled() const
    {
        const auto shown = [](const QWidget* window) {
            return window->isVisible() && window != Toast::current()
                && window->objectName() != QStringLiteral("simOtherApplication");
        };
        return !ScrollingCaptureStarter::of(*controller)->session() && !controller->busy()
            && std::ranges::none_of(QApplication::topLevelWidgets(), shown);
    }
};

// The page as a scrolled window shows it from top to bottom: the header
// once, then every row of the page.
QImage wholePage(const SelfTest::ScrollPage& page)
{
    return *SelfTest::stacked({page.bar, page.content});
}

TEST(UiScrollingFlow, EveryCheckPassesOnEachScaleAndKeepsTheTallPictureOnly)
{
    for (const desktop::Screen& screen : desktop::screens::all()) {
        SCOPED_TRACE(screen.name);
        ScrollingFlowFixture f;
        const testing::Untouched before(f.dir.path());
        const std::string points = std::to_string(int(3060 / screen.backingScale));
        const std::string full = std::to_string(int(300 * screen.backingScale)) + "×"
            + std::to_string(int(250 * screen.backingScale));

        SelfTest::scrollingFlow(f.recorder.sinks(), *f.controller, screen, f.store());

        EXPECT_EQ(f.recorder.lines, (std::vector<std::string>{
                                        "PASS  a frame marks the area being scrolled",
                                        "PASS  the scrolling panel stays clear of the area",
                                        "PASS  the panel counts the height so far (" + points + " pt)",
                                        "PASS  Done ends the scrolling capture",
                                        "PASS  the tall picture is on the clipboard (600×3060)",
                                        "PASS  the tall picture is in the history",
                                        "PASS  Cancel ends the scrolling capture and keeps nothing",
                                        "PASS  the area is captured again and again at full resolution ([\"" + full
                                            + "\", \"" + full + "\"])",
                                    }));
        const auto kept = f.pictures();
        ASSERT_EQ(kept.size(), 1u) << "Cancel keeps nothing";
        ASSERT_TRUE(kept[0].imagePath);
        QImage tall(QString::fromStdString(f.store().payloadURL(*kept[0].imagePath).string()));
        tall = tall.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        tall.setColorSpace(QColorSpace::SRgb);
        EXPECT_TRUE(SelfTest::samePixels(tall, wholePage(*SelfTest::ScrollPage::make())))
            << "the standstill and the step back add nothing; the header shows once, at the top";
        EXPECT_TRUE(before.same()) << "the pasteboard holds the user's copy again";
        EXPECT_TRUE(f.settled());
    }
}

TEST(UiScrollingFlow, ABrokenPartFailsItsNamedCheckAndLeavesNothingBehind)
{
    using Rig = SelfTest::ScrollingFlowRig;
    struct Case {
        const char* what;
        std::function<void(Rig&)> breakIt;
        // Each failed line begins so; the measured value is the fault's own.
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a stitcher losing a frame: the one 900 pixels down never arrives",
         [](Rig& rig) {
             rig.frames = [](desktop::FrameSource pageFrames) {
                 return [pageFrames, calls = 0]() mutable {
                     if (++calls == 10)
                         pageFrames();
                     return pageFrames();
                 };
             };
         },
         {"FAIL  the panel counts the height so far (", "FAIL  the tall picture is on the clipboard ("}},
        {"a screen whose frames cannot be taken",
         [](Rig& rig) {
             rig.frames = [](desktop::FrameSource) -> desktop::FrameSource {
                 return []() -> QImage {
                     throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::noDisplay, "gone");
                 };
             };
         },
         {"FAIL  scrolling capture starts"}},
        {"a page that cannot be drawn",
         [](Rig& rig) { rig.makePage = [] { return std::optional<SelfTest::ScrollPage>(); }; },
         {"FAIL  draw a page to scroll"}},
    };
    const desktop::Screen screen = desktop::screens::all().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollingFlowFixture f;
        const testing::Untouched before(f.dir.path());
        Rig rig = f.rig(screen);
        c.breakIt(rig);
        SelfTest::scrollingFlow(rig);
        const std::vector<std::string> failed = f.recorder.failures();
        ASSERT_EQ(failed.size(), c.failures.size()) << f.recorder.all();
        for (std::size_t index = 0; index < failed.size(); ++index)
            EXPECT_TRUE(failed[index].starts_with(c.failures[index])) << f.recorder.all();
        EXPECT_TRUE(before.same()) << "the pasteboard holds the user's copy again";
        EXPECT_TRUE(f.settled());
    }
}

} // namespace
} // namespace quillmere
