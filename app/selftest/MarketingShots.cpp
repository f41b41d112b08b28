#include "app/selftest/MarketingShots.h"

#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/recording/CaptureRecording.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/ShotsPlan.h"
#include "app/shell/Preferences.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Permissions.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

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

MarketingShotsRig MarketingShotsRig::shipped(Sinks sinks, QStringList arguments)
{
    MarketingShotsRig rig;
    rig.sinks = std::move(sinks);
    rig.arguments = std::move(arguments);
    rig.mayRecordScreen = [] { return desktop::Permissions::shared().screenRecordingPreflight(); };
    rig.write = [](const fs::path& file, const QByteArray& png) {
        QSaveFile out(QString::fromStdString(file.string()));
        return out.open(QIODevice::WriteOnly) && out.write(png) == png.size() && out.commit();
    };
    return rig;
}

void runMarketingShots(const MarketingShotsRig& rig, const fs::path& into, const fs::path& scratch)
{
    if (!rig.mayRecordScreen()) {
        rig.sinks.check(false, "shots need screen recording permission");
        return;
    }
    Preferences& preferences = Preferences::shared();
    // Put back last: the settings first, then what was copied.
    const PasteboardKeeper pasteboard;
    SettingsKeeper settings(preferences);
    settings.keep("app.language", &Preferences::language, &Preferences::setLanguage)
        .keep("capture.folder", &Preferences::captureFolder, &Preferences::setCaptureFolder)
        .keep("capture.sound", &Preferences::captureSound, &Preferences::setCaptureSound)
        .keep("capture.save", &Preferences::captureSave, &Preferences::setCaptureSave)
        .keep("capture.preview", &Preferences::capturePreview, &Preferences::setCapturePreview)
        .keep("capture.openEditor", &Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor)
        // The stitched picture reaches the pasteboard only when copying is on.
        .keep("capture.copy", &Preferences::captureCopy, &Preferences::setCaptureCopy)
        // The editor remembers the colour the red marks choose.
        .keep("editor.color", &Preferences::editorColor, &Preferences::setEditorColor);

    preferences.setCaptureFolder(scratch);
    preferences.setCaptureSound(false);
    preferences.setCaptureSave(false);
    preferences.setCapturePreview(false);
    preferences.setCaptureOpenEditor(false);
    preferences.setCaptureCopy(true);

    std::unique_ptr<ClipStore> store;
    try {
        store = std::make_unique<ClipStore>(scratch / "ShotsHistory");
    } catch (const std::exception&) {
        rig.sinks.check(false, "shots history");
        return;
    }
    ClipboardService clipboard(std::move(store), preferences);
    CaptureController controller(&clipboard, &preferences);
    CaptureRecording recording(controller, preferences);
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
