#include "app/shelf/ShelfGeometry.h"

#include "app/shelf/QuickLookSize.h"

#include <algorithm>

namespace quillmere {

double ShelfGeometry::contentWidth() const
{
    return std::min(1320.0, screenWidth - 80);
}

double ShelfGeometry::previewMaxHeight() const
{
    return std::max(panelHeight - 24 - menuBar - 294, 160.0);
}

double ShelfGeometry::previewHeight(const std::optional<ClipItem>& item, ClipboardService& service) const
{
    if (!item)
        return 240;
    return QuickLookSize::height(*item, service, contentWidth() - 52, previewMaxHeight());
}

double ShelfGeometry::quickLookHeight(const std::optional<ClipItem>& item, ClipboardService& service) const
{
    return menuBar + 294 + previewHeight(item, service);
}

} // namespace quillmere
