#include "app/selftest/ScrollStitchSuite.h"

#include "app/scrolling/ScrollStitcher.h"

#include <QColorSpace>

#include <span>
#include <string>

namespace quillmere::SelfTest {

namespace {

constexpr int frameHeight = ScrollPage::barHeight + ScrollPage::viewHeight;
constexpr int maxRows = 30000;
// Starts in the middle, scrolls up to the top, then down to the end.
constexpr std::array<int, 14> upAndDown{1200, 1000, 830, 600, 400, 210, 0, 300, 700, 1100, 1500, 1900, 2300, 2560};

// Feeds the views at the offsets as a capture feeds its frames; the number
// of frames the stitcher took.
int feed(ScrollStitcher& stitcher, const ScrollPage& page, std::span<const int> offsets)
{
    int used = 0;
    for (const int offset : offsets) {
        const auto view = page.view(offset);
        if (!view || view->size() != QSize(stitcher.width(), stitcher.height()))
            continue;
        const auto frame = stitcher.render(*view);
        if (!frame || stitcher.isFull())
            continue;
        if (stitcher.add(*frame) == ScrollStitcher::Outcome::added)
            ++used;
    }
    return used;
}

} // namespace

ScrollStitchRig ScrollStitchRig::shipped(const SuiteContext& context)
{
    ScrollStitchRig rig;
    rig.sinks = context.sinks;
    rig.makePage = &ScrollPage::make;
    rig.makeStitcher = [] { return std::make_unique<ScrollStitcher>(ScrollPage::width, frameHeight, 2.0, maxRows); };
    rig.joined = [](const ScrollStitcher& stitcher) { return stitcher.result(); };
    return rig;
}

void scrollingStitch(const ScrollStitchRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto page = rig.makePage();
    if (!page) {
        sinks.check(false, "draw a page to scroll");
        return;
    }

    const auto first = rig.makeStitcher();
    const int used = feed(*first, *page, ScrollPage::scrolls);
    sinks.check(used == 14, "scrolling capture skips frames that stood still (" + std::to_string(used) + " used)");

    auto joined = rig.joined(*first);
    // The stitcher copies bytes; they are the frames' sRGB.
    if (joined && !joined->colorSpace().isValid())
        joined->setColorSpace(QColorSpace::SRgb);
    const auto reference = stacked({page->bar, page->content.copy(0, 0, ScrollPage::width, ScrollPage::height)});
    if (!joined || !reference) {
        sinks.check(false, "scrolling capture makes a picture");
        return;
    }
    sinks.check(joined->height() == reference->height(),
                "scrolled page joined at its full height (" + std::to_string(joined->height()) + " px)");
    sinks.check(samePixels(*joined, *reference), "joined page matches the page pixel for pixel, header once");

    const auto second = rig.makeStitcher();
    feed(*second, *page, upAndDown);
    auto both = rig.joined(*second);
    if (both && !both->colorSpace().isValid())
        both->setColorSpace(QColorSpace::SRgb);
    if (!both) {
        sinks.check(false, "scrolled up and down: page joined");
        return;
    }
    sinks.check(both->height() == reference->height() && samePixels(*both, *reference),
                "scrolled up and down: page matches pixel for pixel, nothing twice (" + std::to_string(both->height())
                    + " px)");
}

} // namespace quillmere::SelfTest
