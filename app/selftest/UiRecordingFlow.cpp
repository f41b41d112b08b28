#include "app/selftest/UiFlow.h"
#include "app/selftest/UiRecordingRun.h"

#include "app/capture/CaptureController.h"
#include "app/capture/ScreenCapturer.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/recording/RecordingFiles.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/capture/RecordingPlan.h"
#include "platform/media/MovieReader.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace quillmere::SelfTest {
namespace {

constexpr double maxVideoSide = 4096;
constexpr int framesPerSecond = 30;
constexpr double sampleRowStep = 0.02;
constexpr double sampleColumnStep = 0.01;
// Fractions are sums of decimal steps; this much past the end still counts as the end.
constexpr double fractionSlack = 1e-9;

std::unique_ptr<FloatingPanel> makeBackdrop(const desktop::Rect& frame)
{
    auto panel = std::make_unique<FloatingPanel>(
        QSize(static_cast<int>(std::lround(frame.size.width)), static_cast<int>(std::lround(frame.size.height))));
    panel->setHasShadow(false);
    panel->setIgnoresMouseEvents(true);
    auto* fill = new QWidget;
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, QColor(0x2E, 0x3A, 0x48));
    fill->setPalette(palette);
    fill->setAutoFillBackground(true);
    panel->setContentView(fill);
    panel->setFrameOrigin(frame.origin);
    return panel;
}

} // namespace

void recordingFlow(const Sinks& sinks, CaptureController& controller, const desktop::Screen& screen,
                   const std::filesystem::path& folder)
{
    recordingFlow(RecordingRig{sinks, &controller, screen, folder, {}});
}

void recordingFlow(const RecordingRig& rig)
{
    Preferences& preferences = rig.controller->settings();
    SettingsKeeper keeper(preferences);
    keeper.keep("capture.folder", &Preferences::captureFolder, &Preferences::setCaptureFolder)
        .keep("capture.sound", &Preferences::captureSound, &Preferences::setCaptureSound);
    preferences.setCaptureFolder(rig.folder / "Recordings");
    // No shutter sound as each recording ends.
    preferences.setCaptureSound(false);

    RecordingRun run(rig);
    const std::optional<std::filesystem::path> movie = run.recordWithPause();
    if (!movie)
        return;
    run.makeGifFrom(*movie);
    run.recordGif();
    run.recordSound();
    run.recordOverlay();
    run.cancel();
}

RecordingRun::RecordingRun(const RecordingRig& rig)
    : rig_(rig), controller_(*rig.controller), recording_(*rig.controller, rig.controller->settings()),
      recordings_(rig.folder / "Recordings"), scale_(rig.screen.backingScale)
{
    onScreen_ = desktop::Rect{{area.minX() + rig.screen.frame.minX(), area.minY() + rig.screen.frame.minY()}, area.size};
    backdrop_ = makeBackdrop(onScreen_);
    screenCapturer::registerCapturable(backdrop_.get());
    backdrop_->orderFrontRegardless();
}

RecordingRun::~RecordingRun()
{
    // The recording still running goes with recording_, its movie thrown away.
    cancelChoosing();
    controller_.closeEverythingForTesting();
    // "Making GIF…" may still be up.
    if (FloatingPanel* toast = Toast::current())
        toast->orderOut();
    backdrop_->orderOut();
}

void RecordingRun::cancelChoosing()
{
    // The record action with nothing recording asks for an area instead.
    if (SelectionSession* choosing = controller_.session())
        choosing->finish(Selection::cancelled());
}

void RecordingRun::record(bool gif, int countdown, int sound, std::optional<RecordingOverlay::Options> overlay)
{
    std::filesystem::path url;
    try {
        url = RecordingFiles::recordingURL();
    } catch (const std::exception&) {
        return; // nothing starts; the step's check says so
    }
    const Windows windows = overlay ? Windows::givenAndShown : Windows::shownOnly;
    recording_.startRecording(rig_.screen, area, gif, countdown, overlay, recorder(std::move(url), sound, windows));
}

RecordingSession::Start RecordingRun::recorder(std::filesystem::path url, int sound, Windows windows) const
{
    return [this, url = std::move(url), sound, windows](std::vector<const QWidget*> given) {
        ScreenRecorder::Options options;
        options.target = desktop::StreamTarget{rig_.screen, area, std::nullopt};
        const Size pixels = RecordingPlan::videoSize(Size{area.size.width * scale_, area.size.height * scale_}, maxVideoSide);
        options.size = QSize(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        options.fps = framesPerSecond;
        options.showsCursor = false;
        options.sound = sound;
        options.url = url;
        if (windows == Windows::givenAndShown)
            options.letThrough = std::move(given);
        for (const QWidget* shown : screenCapturer::shownOwnWindows())
            if (std::find(options.letThrough.begin(), options.letThrough.end(), shown) == options.letThrough.end())
                options.letThrough.push_back(shown);
        if (rig_.recorderOptions)
            rig_.recorderOptions(options);
        return std::make_unique<ScreenRecorder>(std::move(options));
    };
}

bool RecordingRun::keptAfter(double seconds, const std::optional<std::filesystem::path>& before)
{
    wait(seconds, [this, &before] { return !running() && last() && last() != before; });
    return last() && last() != before;
}

void RecordingRun::closeEverything()
{
    cancelChoosing();
    controller_.closeEverythingForTesting();
    if (RecordingSession* session = running())
        session->finish(false);
}

double RecordingRun::duration(const std::filesystem::path& movie) const
{
    const auto seconds = offMainThread<double>(rig_.sinks, 5, [movie] {
        try {
            return media::MovieReader(movie).duration();
        } catch (const std::exception&) {
            return 0.0;
        }
    });
    return seconds.value_or(-1);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto tidy = [](const std::filesystem::path& path) {
        std::error_code failed;
        const std::filesystem::path whole = std::filesystem::absolute(path, failed).lexically_normal();
        std::filesystem::path real = std::filesystem::weakly_canonical(whole, failed);
        return failed ? whole : real;
    };
    return !a.empty() && !b.empty() && tidy(a) == tidy(b);
}

int countSamples(const QImage& picture, Fractions rows, Fractions cols, const ColourTest& test)
{
    int count = 0;
    for (int i = 0; rows.from + i * sampleRowStep <= rows.to + fractionSlack; ++i) {
        const double row = rows.from + i * sampleRowStep;
        for (int j = 0; cols.from + j * sampleColumnStep <= cols.to + fractionSlack; ++j) {
            const double col = cols.from + j * sampleColumnStep;
            const RGB colour = pixel(picture, static_cast<int>(col * picture.width()), static_cast<int>(row * picture.height()));
            if (!colour.isUnread() && test(colour.r, colour.g, colour.b))
                ++count;
        }
    }
    return count;
}

bool whiteText(double r, double g, double b)
{
    return r > 0.85 && g > 0.85 && b > 0.85;
}

bool yellowRipple(double r, double g, double b)
{
    return r > 0.55 && g > 0.45 && b < 0.35 && r - b > 0.3;
}

} // namespace quillmere::SelfTest
