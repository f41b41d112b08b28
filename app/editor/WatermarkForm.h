#pragma once

#include "app/editor/WatermarkEdit.h"

#include <QWidget>

namespace quillmere {

class AnnotationModel;
class DeferredRefresh;
class Preferences;

// What the style and the layout form share: they show the editor's
// watermark (else the selected preset), follow it, the saved presets and
// the interface language, and hand every edit to their opener's `update`.
class WatermarkForm : public QWidget {
    Q_OBJECT

protected:
    WatermarkForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences, QWidget* parent);

    // Call once the controls exist: titles and values now, and again
    // whenever what they show changes.
    void follow();

    virtual void retitle() = 0;
    virtual void refresh() = 0;

    Watermark watermark() const { return currentWatermark(model_, preferences_); }
    void edit(const WatermarkChange& change) const { update_(change); }
    AnnotationModel& model() const { return model_; }

private:
    AnnotationModel& model_;
    WatermarkUpdate update_;
    Preferences& preferences_;
    DeferredRefresh* later_;
};

} // namespace quillmere
