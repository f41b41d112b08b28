#pragma once

#include "app/recording/ScreenRecorder.h"
#include "app/selftest/SuiteRig.h"
#include "platform/desktop/Screens.h"

#include <QImage>

#include <filesystem>
#include <functional>

namespace quillmere {
class CaptureController;
} // namespace quillmere

namespace quillmere::SelfTest {

// What the recording flow drives. The seam lets a test break the recorders
// the flow makes (a stream that leaves this app's windows out, a recorder
// that records through pauses) and see which check catches it.
struct RecordingRig {
    Sinks sinks;
    CaptureController* controller = nullptr;
    desktop::Screen screen;
    std::filesystem::path folder;
    // Every recorder's options pass through here just before it is made.
    std::function<void(ScreenRecorder::Options&)> recorderOptions;
};

// Real recordings of a fixed area of the screen through the controller:
// countdown, pause, the kept movie and its thumbnail, a GIF made from it,
// "Record GIF", the system's sound, the click and key overlay and a
// cancelled recording. Kept files go to "Recordings" in the folder. The
// capture folder and sound setting come back on every way out, and no
// recording is left running.
void recordingFlow(const RecordingRig& rig);

// How many samples of a grid over part of a picture pass the colour test:
// rows in steps of 0.02 and columns in steps of 0.01 of the picture, each
// range's upper end included when a step lands on it; the test sees sRGB
// components from 0 to 1.
struct Fractions {
    double from = 0;
    double to = 1;
};
using ColourTest = std::function<bool(double r, double g, double b)>;
int countSamples(const QImage& picture, Fractions rows, Fractions cols, const ColourTest& test);
bool whiteText(double r, double g, double b);
bool yellowRipple(double r, double g, double b);

} // namespace quillmere::SelfTest
