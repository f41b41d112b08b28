#include "app/watermark/WatermarkEdit.h"

#include "app/editor/AnnotationModel.h"
#include "app/shell/Preferences.h"

namespace quillmere {

Watermark currentWatermark(const AnnotationModel& model, const Preferences& preferences)
{
    if (const auto& shown = model.watermark())
        return *shown;
    return preferences.watermarkPresets().selected();
}

} // namespace quillmere
