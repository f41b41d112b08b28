#pragma once

#include "core/history/ClipItem.h"

#include <QSizeF>

#include <optional>

namespace quillmere {

class ClipboardService;

// The measurements of the screen the shelf sits on, in points.
struct ShelfGeometry {
    QSizeF notch{200, 32};
    double menuBar = 24;
    double screenWidth = 1440;
    double panelHeight = 640;

    // The open shelf's width: 40 free on each side, at most 1320.
    double contentWidth() const;
    // The tallest the quick look's box may be; never below 160.
    double previewMaxHeight() const;
    // The quick look's box for that clip (240 for none).
    double previewHeight(const std::optional<ClipItem>& item, ClipboardService& service) const;
    // The whole ribbon while the quick look shows.
    double quickLookHeight(const std::optional<ClipItem>& item, ClipboardService& service) const;

    bool operator==(const ShelfGeometry&) const = default;
};

} // namespace quillmere
