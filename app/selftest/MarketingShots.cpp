#include "app/selftest/MarketingShots.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Permissions.h"

#include <QSaveFile>

#include <memory>

namespace quillmere::SelfTest {

namespace fs = std::filesystem;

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
    // Choosing a language also writes the desktop's list: it goes back as it was.
    settings.keep("app.language", &Preferences::language, &Preferences::setLanguage)
        .keepStored("AppleLanguages")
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
    shootEveryLanguage(rig, controller, into);
}

} // namespace quillmere::SelfTest
