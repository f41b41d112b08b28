#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace quillmere::mcp {

// What one tool call may read of the app's preferences. While AI access is
// off, nothing else is filled in.
struct AccessSettings {
    bool enabled = false;
    // "clip.appRules" when it is a dictionary of strings to strings.
    std::optional<std::map<std::string, std::string>> appRules;
    // "snippets.list" when it is stored as data; only asked for by the snippet tool.
    std::optional<std::string> snippetsList;
};

// Reads the preferences afresh; the flag asks for the snippet list as well.
using PreferencesReader = std::function<AccessSettings(bool includeSnippets)>;

} // namespace quillmere::mcp
