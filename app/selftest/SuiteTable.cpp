// The full run's suites in their fixed order. A feature that lands gives
// its row a run: a function that builds the suite's shipped rig from the
// context and runs the suite over it.
#include "app/selftest/EditorSuites.h"
#include "app/selftest/FeedbackSelfTest.h"
#include "app/selftest/GifSuite.h"
#include "app/selftest/HistoryEditSuites.h"
#include "app/selftest/HistoryPictureSuite.h"
#include "app/selftest/LanguageSuites.h"
#include "app/selftest/MagnifierSuite.h"
#include "app/selftest/MarkupSuites.h"
#include "app/selftest/MenuBarSuite.h"
#include "app/selftest/PasteAsSuites.h"
#include "app/selftest/PinSuite.h"
#include "app/selftest/MainRun.h"
#include "app/selftest/RedactionSuite.h"
#include "app/selftest/RichPreviewSuite.h"
#include "app/selftest/ScrollStitchSuite.h"
#include "app/selftest/SettingsFilesSuite.h"
#include "app/selftest/SnippetsStackSuite.h"
#include "app/selftest/SoundTrackSuite.h"
#include "app/selftest/SystemMonitorSuite.h"
#include "app/selftest/WatermarkSuite.h"
#include "app/selftest/WelcomeSuite.h"

namespace quillmere::SelfTest {

std::vector<SuiteRow> shippedSuites()
{
    return {
        {"scrolling stitch", [](const SuiteContext& context) { scrollingStitch(ScrollStitchRig::shipped(context)); }},
        {"backgrounds", [](const SuiteContext& context) { backdrops(BackdropRig::shipped(context)); }},
        {"spotlight and blur",
         [](const SuiteContext& context) { spotlightAndBlur(SpotlightBlurRig::shipped(context)); }},
        {"pinned picture", [](const SuiteContext& context) { pinLiveText(PinRig::shipped(context)); }},
        {"QR code in history and thumbnail",
         [](const SuiteContext& context) { qrInHistoryAndThumbnail(HistoryPictureRig::shipped(context)); }},
        {"redaction", [](const SuiteContext& context) { redaction(RedactionRig::shipped(context)); }},
        {"GIF from a movie", [](const SuiteContext& context) { gifFromMovie(GifRig::shipped(context)); }},
        {"sound track", [](const SuiteContext& context) { soundTrack(SoundTrackRig::shipped(context)); }},
        {"system monitor", [](const SuiteContext& context) { systemMonitor(SystemMonitorRig::shipped(context)); }},
        {"menu bar manager", [](const SuiteContext& context) { menuBarManager(MenuBarRig::shipped(context)); }},
        {"snippets and paste stack",
         [](const SuiteContext& context) { snippetsAndStack(SnippetsStackRig::shipped(context)); }},
        {"App Store edition", [](const SuiteContext& context) { appStoreEdition(context.sinks); }},
        {"rich preview", [](const SuiteContext& context) { richPreview(RichPreviewRig::shipped(context)); }},
        {"languages", [](const SuiteContext& context) { languages(LanguageRig::shipped(context)); }},
        {"language choice", [](const SuiteContext& context) { languageChoice(LanguageRig::shipped(context)); }},
        {"welcome", [](const SuiteContext& context) { welcome(WelcomeRig::shipped(context)); }},
        {"Paste As", [](const SuiteContext& context) { pasteAs(ClipboardRig::shipped(context)); }},
        {"clean links and open editor",
         [](const SuiteContext& context) { cleanLinksAndOpenEditor(ClipboardRig::shipped(context)); }},
        {"edit history picture and fit preview",
         [](const SuiteContext& context) { editHistoryImageAndFitPreview(ClipboardRig::shipped(context)); }},
        {"collections", [](const SuiteContext& context) { collections(ClipboardRig::shipped(context)); }},
        {"magnifier", [](const SuiteContext& context) { magnifier(MagnifierRig::shipped(context)); }},
        {"feedback form",
         [](const SuiteContext& context) { FeedbackSelfTest::checks(FeedbackSelfTest::Rig::shipped(context.sinks)); }},
        {"editing marks", [](const SuiteContext& context) { editingMarks(EditorModelRig::shipped(context)); }},
        {"editor remembers", [](const SuiteContext& context) { editorRemembers(EditorModelRig::shipped(context)); }},
        {"watermark self-tests",
         [](const SuiteContext& context) { WatermarkSelfTest::run(WatermarkSelfTest::Rig::shipped(context)); }},
        {"settings files", [](const SuiteContext& context) { settingsFiles(SettingsFilesRig::shipped(context)); }},
    };
}

} // namespace quillmere::SelfTest
