#include "app/editor/WatermarkEdit.h"

#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"

namespace quillmere {

Watermark currentWatermark(const AnnotationModel& model, const Preferences& preferences)
{
    if (const auto& shown = model.watermark())
        return *shown;
    return preferences.watermarkPresets().selected();
}

} // namespace quillmere
