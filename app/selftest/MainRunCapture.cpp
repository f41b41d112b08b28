#include "app/selftest/MainRunSteps.h"

#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePreviews.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "platform/desktop/Pasteboard.h"

#include <QStringList>

namespace quillmere::SelfTest {

namespace {

using Path = std::optional<std::filesystem::path>;

bool countdownShows(const CaptureController& controller)
{
    return controller.delayPanel() && controller.delayPanel()->isVisible();
}

// Two saves in a row, then the first file read back. The first file.
Path saving(const Sinks& sinks, CaptureController& controller, const std::filesystem::path& folder,
            const QByteArray& annotated)
{
    const CaptureDelivery::Png png(annotated.begin(), annotated.end());
    const Path first = controller.delivery().save(png, folder / "Shots");
    const Path second = controller.delivery().save(png, folder / "Shots");
    sinks.check(first && second && *first != *second, "two saves in the same second get different names");
    if (first)
        sinks.check(!QImage(QString::fromStdString(first->string())).isNull(),
                    "saved file is a readable picture (" + first->filename().string() + ")");
    return first;
}

void countdown(const Sinks& sinks, CaptureController& controller)
{
    int started = 0;
    controller.setAfterDelayForTesting([&started] { ++started; });
    controller.captureAfterDelay(2);
    sinks.wait(0.3, [] { return false; });
    sinks.check(countdownShows(controller), "a countdown shows next to the pointer");
    sinks.wait(3, [&started] { return started > 0; });
    sinks.check(started == 1 && !countdownShows(controller), "when the time is up the capture starts and the countdown goes");

    controller.captureAfterDelay(2);
    sinks.wait(0.3, [] { return false; });
    controller.captureAfterDelay(std::nullopt);
    sinks.wait(2.5, [] { return false; });
    sinks.check(started == 1 && !countdownShows(controller), "pressed again, the countdown is cancelled");
    controller.setAfterDelayForTesting({});
}

int pastedWidth()
{
    for (const desktop::PasteboardItem& item : desktop::Pasteboard::general().items())
        if (const auto data = item.data(desktop::pasteboardType::png))
            return QImage::fromData(*data, "PNG").width();
    return 0;
}

void quickAction(const MainRunRig& rig, CaptureController& controller, const QImage& picture)
{
    const Sinks& sinks = rig.sinks;
    const PasteboardKeeper pasteboard;
    Backdrop backdrop;
    backdrop.fill = Backdrop::Fill::gradient(3);
    backdrop.padding = 30;
    backdrop.cornerRadius = 12;
    backdrop.shadow = 0.6;
    const auto framed = BackdropRenderer::render(picture, backdrop, 2, std::nullopt, std::nullopt);
    const auto screens = rig.screens();
    if (!framed || screens.empty()) {
        sinks.check(false, "frame a screenshot for the quick action");
        return;
    }
    controller.previews().replaceCapture(*framed, screens.front());
    const int width = pastedWidth();
    sinks.check(width == framed->width() && controller.previews().previews().size() == 1,
                "a thumbnail's quick action replaces the screenshot (clipboard " + std::to_string(width) +
                    " px wide, new thumbnail)");
    controller.closeEverythingForTesting();
    sinks.wait(0.4, [] { return false; });
}

void sharing(const Sinks& sinks, const std::filesystem::path& file)
{
    const std::vector<QString> titles = CapturePreviews::shareTitles(file);
    QStringList shown;
    for (std::size_t index = 0; index < titles.size() && index < 4; ++index)
        shown << titles[index];
    sinks.check(!titles.empty(), "a screenshot can be shared from its thumbnail (" +
                                     shown.join(QStringLiteral(", ")).toStdString() + ")");
}

} // namespace

void captureController(const MainRunRig& rig, const QImage& picture, const QByteArray& annotated)
{
    // When it fails, the pasteboard was not touched yet.
    const std::unique_ptr<ClipboardService> service = scratchHistory(rig, "History2");
    if (!service)
        return;
    CaptureController controller(service.get());

    const Sinks& sinks = rig.sinks;
    const Path first = saving(sinks, controller, rig.folder, annotated);
    countdown(sinks, controller);
    quickAction(rig, controller, picture);
    if (first)
        sharing(sinks, *first);
}

} // namespace quillmere::SelfTest
