#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace quillmere::json {

// How a JSON text is laid out. The defaults write compact text in the
// value's own member order with slashes unescaped.
struct WriteOptions {
    bool pretty = false;       // two-space indent, members written "key" : value
    bool sortedKeys = false;   // members by code point at every depth
    bool escapeSlashes = false;
    const char* keySeparator = nullptr; // overrides " : " (pretty) or ":" (compact)
};

// Writes JSON the way the desktop platform's serialiser does: integral
// numbers without a fraction ("64", not "64.0"), the shortest text that reads
// back for other numbers, invalid UTF-8 replaced instead of failing.
std::string write(const nlohmann::json& value, const WriteOptions& options = {});
std::string write(const nlohmann::ordered_json& value, const WriteOptions& options = {});

// Appends one string as `write` writes it: quoted, escaped, invalid UTF-8
// replaced.
void appendQuoted(std::string& out, std::string_view text, bool escapeSlashes = false);

} // namespace quillmere::json
