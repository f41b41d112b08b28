#pragma once

#include "core/history/ClipKind.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// One entry of the history, exactly as a row of table `clip` reads.
// Dates are seconds since 1970.
struct ClipItem {
    std::int64_t id = 0;
    ClipKind kind = ClipKind::text;
    // The address for a link, the paths joined by line feeds for files,
    // empty for a picture.
    std::string text;
    std::optional<std::string> richPath;  // payload file name ending in ".rtf"
    std::optional<std::string> imagePath; // payload file name ending in ".png"
    std::optional<std::string> ocrText;
    std::optional<std::string> app; // bundle identifier of the source
    double created = 0;
    double used = 0;
    bool pinned = false;
    std::optional<double> ttl; // lifetime in seconds counted from `used`

    // The paths of a files clip, one per non-empty line; empty for any other kind.
    std::vector<std::filesystem::path> fileURLs() const;

    // `used` + `ttl`: the lifetime restarts with every use.
    std::optional<double> expiry() const;

    friend bool operator==(const ClipItem&, const ClipItem&) = default;
};

} // namespace quillmere

template <>
struct std::hash<quillmere::ClipItem> {
    std::size_t operator()(const quillmere::ClipItem& item) const noexcept;
};
