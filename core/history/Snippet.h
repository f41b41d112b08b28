#pragma once

#include "core/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One abbreviation the user types and the text that replaces it.
struct Snippet {
    Uuid id;
    std::string abbreviation;
    std::string text;

    // At least two characters, none of them whitespace, and some text.
    bool isUsable() const;

    // The three samples used while the user has none; same ids all process long.
    static const std::vector<Snippet>& examples();

    nlohmann::ordered_json toJson() const;
    // Requires "id", "abbreviation" and "text"; throws json::DecodingError.
    static Snippet fromJson(const nlohmann::json& object);

    // The stored list: a JSON array of snippet objects.
    static std::string encodeList(const std::vector<Snippet>& snippets);
    // Throws json::DecodingError (or nlohmann's parse error) when any entry is bad.
    static std::vector<Snippet> decodeList(std::string_view data);

    friend bool operator==(const Snippet&, const Snippet&) = default;
};

} // namespace quillmere
