#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The logo pictures make nearly all of a large settings file, and a JSON
// reader takes their base64 text a character at a time. The file's
// top-level "logos" object is found by a quick scan instead, and its texts
// are set aside: `rest` is the file with each of them emptied, to be read
// as JSON, and `texts` are those texts by logo name, the last of a name
// when it repeats, as a JSON reader keeps it.
struct LiftedLogos {
    std::string rest;
    std::map<std::string, std::string_view, std::less<>> texts;
};

// Nothing when the file has a shape the scan does not vouch for (a key
// with an escape, a logo that is no plain base64 text, anything not JSON):
// the whole file is then read as JSON, as always.
std::optional<LiftedLogos> liftLogos(std::string_view json);

} // namespace quillmere
