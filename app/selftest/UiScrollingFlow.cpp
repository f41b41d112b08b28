#include "app/selftest/UiScrollingFlow.h"

#include "app/capture/CaptureController.h"
#include "app/capture/ScreenCapturer.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/selftest/ResultText.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiFlow.h"
#include "core/capture/RectMath.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::SelfTest {

namespace {

// The scrolled area in the screen's own points, y up.
const Rect scrollArea = makeRect(160, 260, 300, 250);
// The header once, then the whole page.
constexpr int tallWidth = ScrollPage::width;
constexpr int tallHeight = ScrollPage::barHeight + ScrollPage::height;

desktop::Rect onScreen(const desktop::Screen& screen, const Rect& area)
{
    return {{screen.frame.minX() + area.minX(), screen.frame.minY() + area.minY()}, {area.width(), area.height()}};
}

bool encloses(const desktop::Rect& outer, const desktop::Rect& inner)
{
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX()
        && outer.maxY() >= inner.maxY();
}

// Sharing an edge is not overlapping.
bool overlaps(const desktop::Rect& a, const desktop::Rect& b)
{
    return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX())
        && std::min(a.maxY(), b.maxY()) > std::max(a.minY(), b.minY());
}

// Whatever way the flow leaves, no capture of its goes on running and the
// windows it made close.
class CaptureCloser {
public:
    CaptureCloser(CaptureController& controller, ScrollingCaptureStarter& starter)
        : controller_(controller), starter_(starter)
    {
    }
    ~CaptureCloser()
    {
        if (ScrollingCaptureSession* session = starter_.session())
            session->finish(false);
        controller_.closeEverythingForTesting();
    }
    CaptureCloser(const CaptureCloser&) = delete;
    CaptureCloser& operator=(const CaptureCloser&) = delete;

private:
    CaptureController& controller_;
    ScrollingCaptureStarter& starter_;
};

// The frames of the live source, their sizes as "w×h"; none noted for a
// call that throws.
std::vector<std::string> liveFrameSizes(const ScrollingFlowRig& rig)
{
    std::vector<std::string> sizes;
    desktop::FrameSource source;
    try {
        source = rig.regionSource(rig.screen, desktop::Rect{{scrollArea.minX(), scrollArea.minY()},
                                                            {scrollArea.width(), scrollArea.height()}});
    } catch (const std::exception&) {
        return sizes;
    }
    for (int call = 0; call < 2; ++call) {
        try {
            const QImage frame = source();
            if (!frame.isNull())
                sizes.push_back(sizeText(frame.width(), frame.height()));
        } catch (const std::exception&) {
        }
    }
    return sizes;
}

// The page's frames as a scrolled window shows them: each call the next of
// the page's scroll positions, the last one over and over once they run out.
// Sources sharing the counter go on where the other stopped.
desktop::FrameSource scrolledPageFrames(std::shared_ptr<const ScrollPage> page, std::shared_ptr<std::size_t> counter)
{
    return [page = std::move(page), counter = std::move(counter)] {
        const std::size_t index = std::min<std::size_t>(*counter, ScrollPage::scrolls.size() - 1);
        ++*counter;
        const std::optional<QImage> frame = page->view(ScrollPage::scrolls[index]);
        if (!frame)
            throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::noDisplay,
                                              "the page has no view at that scroll position");
        return *frame;
    };
}

} // namespace

ScrollingFlowRig ScrollingFlowRig::shipped(const Sinks& sinks, CaptureController& controller,
                                           const desktop::Screen& screen, ClipStore& store)
{
    ScrollingFlowRig rig;
    rig.sinks = sinks;
    rig.controller = &controller;
    rig.screen = screen;
    rig.store = &store;
    rig.makePage = &ScrollPage::make;
    rig.frames = [](desktop::FrameSource pageFrames) { return pageFrames; };
    rig.regionSource = &screenCapturer::regionSource;
    return rig;
}

void scrollingFlow(const Sinks& sinks, CaptureController& controller, const desktop::Screen& screen, ClipStore& store)
{
    scrollingFlow(ScrollingFlowRig::shipped(sinks, controller, screen, store));
}

void scrollingFlow(const ScrollingFlowRig& rig)
{
    const Sinks& sinks = rig.sinks;
    CaptureController& controller = *rig.controller;
    const desktop::Screen& screen = rig.screen;

    std::optional<ScrollPage> made = rig.makePage();
    if (!made) {
        sinks.check(false, "draw a page to scroll");
        return;
    }
    const auto page = std::make_shared<const ScrollPage>(std::move(*made));
    const auto counter = std::make_shared<std::size_t>(0);
    const auto frames = [&rig, &page, &counter] { return rig.frames(scrolledPageFrames(page, counter)); };

    ClipStore& store = *rig.store;
    const auto pictures = [&store] { return store.items(ClipFilter::image, "", 200).size(); };
    const std::size_t before = pictures();

    ScrollingCaptureStarter* starter = ScrollingCaptureStarter::of(controller);
    if (!starter)
        starter = &ScrollingCaptureStarter::install(controller);
    const PasteboardKeeper pasteboard;
    const CaptureCloser closer(controller, *starter);
    const auto running = [&controller, starter] { return starter->session() != nullptr || controller.isScrolling(); };

    controller.startScrolling(screen, scrollArea, frames());
    const double scale = screen.backingScale;
    const int wholePoints = int(double(tallHeight) / scale);
    // A session that has ended counts no further: the wait ends with it.
    sinks.wait(8, [starter, wholePoints] {
        const ScrollingCaptureSession* session = starter->session();
        return !session || session->state().points() >= wholePoints;
    });

    ScrollingCaptureSession* session = starter->session();
    if (!session) {
        sinks.check(false, "scrolling capture starts");
        return;
    }
    const desktop::Rect area = onScreen(screen, scrollArea);
    const auto border = session->borderFrameForTesting();
    sinks.check(border && encloses(*border, area), "a frame marks the area being scrolled");
    if (const auto panel = session->panelFrameForTesting())
        sinks.check(!overlaps(*panel, area), "the scrolling panel stays clear of the area");
    else
        sinks.check(false, "the scrolling panel shows");
    const int points = session->state().points();
    sinks.check(points == wholePoints, "the panel counts the height so far (" + std::to_string(points) + " pt)");

    session->finish(true);
    sinks.wait(2, {});
    sinks.check(!running(), "Done ends the scrolling capture");

    QImage copied;
    if (const auto png = desktop::Pasteboard::general().data(desktop::pasteboardType::png))
        copied = QImage::fromData(*png, "PNG");
    const int copiedWidth = copied.isNull() ? 0 : copied.width();
    const int copiedHeight = copied.isNull() ? 0 : copied.height();
    sinks.check(copiedWidth == tallWidth && copiedHeight == tallHeight,
                "the tall picture is on the clipboard (" + sizeText(copiedWidth, copiedHeight) + ")");
    const std::size_t expected = before + 1;
    sinks.check(pictures() == expected, "the tall picture is in the history");

    controller.startScrolling(screen, scrollArea, frames());
    sinks.wait(0.5, {});
    if (ScrollingCaptureSession* second = starter->session())
        second->finish(false);
    sinks.wait(0.5, {});
    sinks.check(!running() && pictures() == expected, "Cancel ends the scrolling capture and keeps nothing");

    const std::vector<std::string> sizes = liveFrameSizes(rig);
    const QSize full = desktop::pixelSize({scrollArea.width(), scrollArea.height()}, scale);
    const bool bothFull = sizes.size() == 2
        && std::ranges::all_of(sizes, [&full](const std::string& size) { return size == sizeText(full.width(), full.height()); });
    sinks.check(bothFull, "the area is captured again and again at full resolution (" + quotedList(sizes) + ")");
}

} // namespace quillmere::SelfTest
