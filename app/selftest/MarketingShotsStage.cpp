#include "app/selftest/MarketingShots.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/recording/CaptureRecording.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/ShotsPlan.h"

namespace quillmere::SelfTest {

namespace fs = std::filesystem;

namespace {

// Encodes and writes one picture; its line passes only when the file was written.
void deliver(const MarketingShotsRig& rig, const fs::path& folder, const std::string& language,
             const std::string& file, const std::optional<QImage>& picture)
{
    const std::string name = language + "/" + file;
    const std::optional<QByteArray> png = picture ? pngData(*picture) : std::nullopt;
    if (!png || !rig.write(folder / file, *png)) {
        rig.sinks.check(false, name);
        return;
    }
    rig.sinks.check(true, name + " " + sizeText(*picture));
}

void language(const MarketingShotsRig& rig, Shots& shots, const ShotsPlan::Language& row, const fs::path& into)
{
    Preferences::shared().setLanguage(QString::fromUtf8(row.code));
    const auto pages = ShotsPlan::readPages(into / "content" / row.folder);
    if (!pages) {
        rig.sinks.check(false, std::string(row.folder) + ": pages to open (run content first)");
        return;
    }
    const fs::path folder = into / row.folder;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const auto filter = ShotsPlan::pictureFilter(rig.arguments);
    const std::string name = row.folder;
    if (ShotsPlan::wanted(filter, "02"))
        deliver(rig, folder, name, "02.png", shots.marked(pages->dashboard));
    if (ShotsPlan::wanted(filter, "03"))
        deliver(rig, folder, name, "03.png", shots.redacted(pages->doc));
    if (ShotsPlan::wanted(filter, "04"))
        deliver(rig, folder, name, "04.png", shots.framed(pages->dashboard));
    if (ShotsPlan::wanted(filter, "05")) {
        const Shots::Scrolled scrolled = shots.scrolling(pages->longPage);
        deliver(rig, folder, name, "05.png", scrolled.screen);
        deliver(rig, folder, name, "05-result.png", scrolled.result);
    }
    if (ShotsPlan::wanted(filter, "06"))
        deliver(rig, folder, name, "06.png", shots.recording(pages->dashboard));
    if (ShotsPlan::wanted(filter, "07"))
        deliver(rig, folder, name, "07.png", shots.pinned(pages->notes, pages->work, QString::fromUtf8(row.caption)));
}

} // namespace

void shootEveryLanguage(const MarketingShotsRig& rig, CaptureController& controller, const fs::path& into)
{
    CaptureRecording recording(controller, Preferences::shared());
    ScrollingCaptureStarter& scrolling = ScrollingCaptureStarter::install(controller);
    const auto screen = desktop::screens::main();
    const auto screens = desktop::screens::all();
    if (!screen && screens.empty()) {
        rig.sinks.check(false, "shots need a screen");
        return;
    }
    Shots::Parts parts = Shots::shipped(controller, recording, scrolling, screen ? *screen : screens.front(), rig.sinks);
    if (rig.adjustStaging)
        rig.adjustStaging(parts);
    Shots shots(std::move(parts));
    for (const ShotsPlan::Language& row : ShotsPlan::languages)
        language(rig, shots, row, into);
    shots.closeEverything();
    rig.sinks.wait(0.5, [] { return false; });
}

} // namespace quillmere::SelfTest
