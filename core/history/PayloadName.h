#pragma once

#include <string>
#include <string_view>

// Names of payload files: "yyyyMMdd-HHmmss-XXXXXXXX.ext", the local time of
// recording, the first eight upper-case hex digits of a fresh UUID, and the
// extension ("rtf" or "png").
namespace quillmere::payload {

inline constexpr std::string_view richExtension = "rtf";
inline constexpr std::string_view imageExtension = "png";

std::string makeName(double secondsSince1970, std::string_view extension);

// True only for a name of exactly that shape with the given extension. A
// name read from a database is used only when it passes, so a damaged or
// hostile database cannot point the store or its readers outside the
// payload folder.
bool isName(std::string_view name, std::string_view extension);

} // namespace quillmere::payload
