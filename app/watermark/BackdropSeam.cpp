#include "app/watermark/BackdropSeam.h"

namespace quillmere::BackdropSeam {

std::optional<QImage> render(const QImage&, const Backdrop&, double, const std::optional<QImage>&,
                             std::optional<std::uint32_t>)
{
    return std::nullopt;
}

} // namespace quillmere::BackdropSeam
