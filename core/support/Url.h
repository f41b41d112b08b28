#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Web addresses read the strict way (RFC 3986): a text holding any character
// a URL may not hold unescaped (a space, a non-ASCII letter, a bad "%"
// escape) is no URL. The parts are kept as written, so a URL rebuilt from
// unchanged parts is the text it was read from.
namespace quillmere::url {

struct Url {
    std::optional<std::string> scheme;    // as written, without ":"
    std::optional<std::string> authority; // everything between "//" and the path
    std::optional<std::string> host;      // from the authority; IPv6 without brackets
    std::string path;                     // percent escapes kept
    std::optional<std::string> query;     // without "?"
    std::optional<std::string> fragment;  // without "#"

    std::string toString() const;
    bool operator==(const Url&) const = default;
};

std::optional<Url> parse(std::string_view text);

// One "name=value" piece of a query; name and value percent-decoded (a piece
// that does not decode keeps its text), `raw` exactly as written.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
    std::string raw;
};

// The query split at "&"; an empty query gives no items.
std::vector<QueryItem> queryItems(std::string_view query);

// Percent-decoding; nothing for a malformed escape or bytes that are not UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// Every byte outside `allowed` written as "%" and two upper-case hex digits;
// nothing for text that is not valid UTF-8. `allowed` sees ASCII bytes only.
std::optional<std::string> addingPercentEncoding(std::string_view text, bool (*allowed)(char));

// The characters a URL query may hold unescaped.
bool isQueryAllowed(char c);

} // namespace quillmere::url
