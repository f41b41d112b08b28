#pragma once

#include "platform/foundation/PropertyValue.h"

#include <filesystem>
#include <optional>

namespace quillmere {

// Remembers a folder the user chose: its path and the identity of the
// folder there (device and inode), so a folder that vanished no longer
// resolves and one replaced at the same path reads as stale.
namespace folder_bookmark {

struct Resolved {
    std::filesystem::path folder;
    bool stale = false; // a different folder now stands at the path
};

// Nothing when the path is not an existing folder.
std::optional<PropertyData> create(const std::filesystem::path& folder);

// Nothing when the data is not a bookmark or its folder is gone.
std::optional<Resolved> resolve(const PropertyData& data);

} // namespace folder_bookmark
} // namespace quillmere
