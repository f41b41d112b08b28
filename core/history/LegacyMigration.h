#pragma once

#include <string_view>

// Identifiers of the earlier product whose data this one can take over.
namespace quillmere::LegacyMigration {

inline constexpr std::string_view oldID = "app.marlind.Marlind";

} // namespace quillmere::LegacyMigration
