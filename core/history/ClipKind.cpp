#include "core/history/ClipKind.h"

namespace quillmere {

std::string_view rawValue(ClipKind kind)
{
    switch (kind) {
    case ClipKind::text: return "text";
    case ClipKind::link: return "link";
    case ClipKind::image: return "image";
    case ClipKind::files: return "files";
    }
    return "text";
}

std::optional<ClipKind> clipKindFromRawValue(std::string_view rawValue)
{
    for (const auto kind : allClipKinds) {
        if (quillmere::rawValue(kind) == rawValue)
            return kind;
    }
    return std::nullopt;
}

} // namespace quillmere
