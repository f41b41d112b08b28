#pragma once

#include <QImage>

#include <functional>

namespace quillmere {

class AnnotationModel;

// How an editor hands its work back to whoever opened it. All run on the
// main thread; the pictures are finished results in pixels.
struct AnnotationActions {
    std::function<void(const QImage& picture)> copy;
    std::function<void(const QImage& picture)> save;
    std::function<void(const QImage& picture)> pin;
    // "Done" has copied (if it did); the window controller closes the window after it.
    std::function<void()> close;
    // Openers that keep no editable files leave this as it is.
    std::function<void(AnnotationModel& model)> saveProject = [](AnnotationModel&) {};
};

} // namespace quillmere
