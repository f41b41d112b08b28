#pragma once

#include "core/capture/Backdrop.h"

#include <QImage>

#include <cstdint>
#include <optional>

// The editor's background renderer as the watermark composer calls it: the
// picture drawn on its background (canvas, fill, shadow, rounded corners).
// It answers nothing until that renderer is part of the app.
namespace quillmere::BackdropSeam {

std::optional<QImage> render(const QImage& picture, const Backdrop& backdrop, double scale,
                             const std::optional<QImage>& wallpaper, std::optional<std::uint32_t> dominant);

} // namespace quillmere::BackdropSeam
