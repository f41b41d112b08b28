#pragma once

#include "core/capture/Watermark.h"

#include <functional>

namespace quillmere {

class AnnotationModel;
class Preferences;

// One edit of a watermark: changes it in place.
using WatermarkChange = std::function<void(Watermark&)>;
// Applies an edit to the watermark being edited, wherever that lives.
using WatermarkUpdate = std::function<void(const WatermarkChange&)>;

// The watermark the editor shows, else the selected preset.
Watermark currentWatermark(const AnnotationModel& model, const Preferences& preferences);

} // namespace quillmere
