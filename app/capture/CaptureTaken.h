#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <QImage>

#include <optional>

namespace quillmere {

// What a delivered capture was made of, kept so that it can be composed
// again (preview actions, the editor, pins).
struct CaptureTaken {
    QImage picture;                     // the bare screenshot, after redaction
    std::optional<Backdrop> backdrop;   // the background applied
    std::optional<Watermark> watermark; // the watermark applied
    WatermarkContext context;           // the values of its placeholders
    QImage framed;                      // the picture on its background, never watermarked

    bool watermarked() const { return watermark.has_value(); }
};

} // namespace quillmere
