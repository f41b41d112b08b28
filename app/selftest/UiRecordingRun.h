#pragma once

#include "app/recording/CaptureRecording.h"
#include "app/selftest/UiRecordingFlow.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillmere {
class FloatingPanel;
} // namespace quillmere

namespace quillmere::SelfTest {

// One run of the recording flow: its recordings, the area they record and
// the steps that share them. Dropping it ends whatever recording still runs.
class RecordingRun {
public:
    // The recorded area, in the screen's own points (y up).
    static constexpr desktop::Rect area{{160, 260}, {300, 200}};

    explicit RecordingRun(const RecordingRig& rig);
    ~RecordingRun();
    RecordingRun(const RecordingRun&) = delete;
    RecordingRun& operator=(const RecordingRun&) = delete;

    // Area recording with countdown and pause; none when it was not kept.
    std::optional<std::filesystem::path> recordWithPause();
    void makeGifFrom(const std::filesystem::path& movie);
    void recordGif();
    void recordSound();
    void recordOverlay();
    void cancel();

private:
    enum class Windows { shownOnly, givenAndShown };

    // The overlay's window, when there is one, is let into the movie.
    void record(bool gif, int countdown, int sound = 0, std::optional<RecordingOverlay::Options> overlay = std::nullopt);
    RecordingSession::Start recorder(std::filesystem::path url, int sound, Windows windows) const;
    RecordingSession* running() const { return recording_.recording(); }
    const std::optional<std::filesystem::path>& last() const { return recording_.lastRecordingForTesting(); }
    // Waits for the running recording to end and a new one to be kept.
    bool keptAfter(double seconds, const std::optional<std::filesystem::path>& before);
    void closeEverything();
    void cancelChoosing();
    double duration(const std::filesystem::path& movie) const;
    void check(bool passed, const std::string& name) const { rig_.sinks.check(passed, name); }
    void wait(double seconds, const std::function<bool()>& until = {}) const { rig_.sinks.wait(seconds, until); }

    const RecordingRig& rig_;
    CaptureController& controller_;
    CaptureRecording recording_;
    std::filesystem::path recordings_;
    desktop::Rect onScreen_;
    double scale_;
    // A plain backdrop of this app's under the area, so what is recorded
    // there is neither white nor yellow whatever the desktop shows.
    std::unique_ptr<FloatingPanel> backdrop_;
};

// Both sides made absolute and tidied, the way two names of one file compare.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace quillmere::SelfTest
