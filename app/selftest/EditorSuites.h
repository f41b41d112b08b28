#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/capture/AnnotationEdit.h"
#include "core/capture/WatermarkContext.h"
#include "core/support/Geometry.h"

#include <functional>
#include <memory>

namespace quillmere {
class AnnotationModel;
class Preferences;
} // namespace quillmere

namespace quillmere::SelfTest {

// The editor's model without a window: finding, moving, reshaping, nudging,
// recolouring and deleting marks, undo, crop and a background around it;
// and the tool, colour and size a remembering editor opens with.
struct EditorModelRig {
    Sinks sinks;
    QImage picture;
    Preferences* preferences = nullptr;
    // A model for the picture at scale 2 with no background, desktop
    // picture or watermark.
    std::function<std::shared_ptr<AnnotationModel>(const QImage&, bool remembers)> makeModel;
    // The mark a click at the point picks.
    std::function<AnnotationRef(const AnnotationModel&, Point, double tolerance)> markAt;

    static EditorModelRig shipped(const SuiteContext& context);
};

// The present moment in the current time zone, without names or a size.
WatermarkContext presentMoment();

void editingMarks(const EditorModelRig& rig);
void editorRemembers(const EditorModelRig& rig);

} // namespace quillmere::SelfTest
