#pragma once

#include <string_view>

// Identifiers of the earlier product whose data this one can take over.
namespace quillmere::LegacyMigration {

// The earlier product's bundle identifier and preferences domain.
inline constexpr std::string_view oldID = "app.marlind.Marlind";
// This application's bundle identifier and preferences domain.
inline constexpr std::string_view newID = "app.quillmere.Quillmere";

} // namespace quillmere::LegacyMigration
