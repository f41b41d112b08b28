#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/support/Geometry.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QMouseEvent;
class QWidget;

namespace quillmere {
class AnnotationCanvas;
class AnnotationModel;
} // namespace quillmere

namespace quillmere::SelfTest {

// The editor canvas worked with a mouse: a box drawn, picked up, moved back
// by undo, moved with Command held, then a crop dragged out and the editor
// pictured into the folder as "ui-editor-crop.png".
struct CanvasDriveRig {
    Sinks sinks;
    QWidget* window = nullptr;
    AnnotationModel* model = nullptr;
    std::filesystem::path folder;
    // Hands one synthetic mouse event to the canvas.
    std::function<void(QWidget& canvas, QMouseEvent& event)> deliver;
    // The window's picture by its number; throws ScreenCaptureError.
    std::function<QImage(std::uint32_t number)> grabWindow;
    // What the editor's Copy hands over; none when it cannot be made.
    std::function<std::optional<QImage>(const AnnotationModel& model)> finishedPicture;

    static CanvasDriveRig shipped(const Sinks& sinks, QWidget& window, AnnotationModel& model,
                                  const std::filesystem::path& folder);
};

void driveCanvas(const CanvasDriveRig& rig);

// The first canvas under the widget, each child searched with all its
// descendants before the next; null when there is none.
AnnotationCanvas* findCanvas(QWidget& root);

// A crop's size in whole pixels, fractions dropped ("280×160"), or "none".
std::string cropDescription(const std::optional<Rect>& crop);

} // namespace quillmere::SelfTest
