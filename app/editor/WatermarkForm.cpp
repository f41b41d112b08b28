#include "app/editor/WatermarkForm.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "app/kit/DeferredRefresh.h"
#include "app/kit/FormStyle.h"

namespace quillmere {

WatermarkForm::WatermarkForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , update_(std::move(update))
    , preferences_(preferences)
    , later_(new DeferredRefresh(this, [this] { refresh(); }))
{
    FormStyle::useSmallControls(this);
}

void WatermarkForm::follow()
{
    connect(&model_, &AnnotationModel::watermarkChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::watermarkOffsetChanged, this, [this] { refresh(); });
    connect(&preferences_, &Preferences::watermarkPresetsChanged, later_, &DeferredRefresh::request);
    connect(&Localization::shared(), &Localization::changed, this, [this] {
        retitle();
        refresh();
    });
    retitle();
    refresh();
}

} // namespace quillmere
