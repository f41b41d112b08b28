#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere {

using CopiedBytes = std::vector<std::uint8_t>;

// Plain text exactly as copied, with its RTF when the copy had rich text.
struct CopiedText {
    std::string text;
    std::optional<CopiedBytes> rich;
    friend bool operator==(const CopiedText&, const CopiedText&) = default;
};

// The copied files, decoded local paths in pasteboard order.
struct CopiedFiles {
    std::vector<std::filesystem::path> files;
    friend bool operator==(const CopiedFiles&, const CopiedFiles&) = default;
};

// A copied picture as PNG bytes.
struct CopiedImage {
    CopiedBytes png;
    friend bool operator==(const CopiedImage&, const CopiedImage&) = default;
};

// One copy taken from the pasteboard.
using Copied = std::variant<CopiedText, CopiedFiles, CopiedImage>;

} // namespace quillmere
