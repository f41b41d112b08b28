// The full run's suites in their fixed order. A feature that lands gives
// its row a run: a function that builds the suite's shipped rig from the
// context and runs the suite over it.
#include "app/selftest/FeedbackSelfTest.h"
#include "app/selftest/GifSuite.h"
#include "app/selftest/HistoryPictureSuite.h"
#include "app/selftest/MainRun.h"
#include "app/selftest/ScrollStitchSuite.h"
#include "app/selftest/SoundTrackSuite.h"
#include "app/selftest/SystemMonitorSuite.h"

namespace quillmere::SelfTest {

std::vector<SuiteRow> shippedSuites()
{
    return {
        {"scrolling stitch", [](const SuiteContext& context) { scrollingStitch(ScrollStitchRig::shipped(context)); }},
        {"backgrounds", {}},
        {"spotlight and blur", {}},
        {"pinned picture", {}},
        {"QR code in history and thumbnail",
         [](const SuiteContext& context) { qrInHistoryAndThumbnail(HistoryPictureRig::shipped(context)); }},
        {"redaction", {}},
        {"GIF from a movie", [](const SuiteContext& context) { gifFromMovie(GifRig::shipped(context)); }},
        {"sound track", [](const SuiteContext& context) { soundTrack(SoundTrackRig::shipped(context)); }},
        {"system monitor", [](const SuiteContext& context) { systemMonitor(SystemMonitorRig::shipped(context)); }},
        {"menu bar manager", {}},
        {"snippets and paste stack", {}},
        {"App Store edition", {}},
        {"rich preview", {}},
        {"languages", {}},
        {"language choice", {}},
        {"welcome", {}},
        {"Paste As", {}},
        {"clean links and open editor", {}},
        {"edit history picture and fit preview", {}},
        {"collections", {}},
        {"magnifier", {}},
        {"feedback form",
         [](const SuiteContext& context) { FeedbackSelfTest::checks(FeedbackSelfTest::Rig::shipped(context.sinks)); }},
        {"editing marks", {}},
        {"editor remembers", {}},
        {"watermark self-tests", {}},
        {"settings files", {}},
    };
}

} // namespace quillmere::SelfTest
