#include "core/history/ClipFilter.h"

namespace quillmere {

std::string_view rawValue(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::all: return "all";
    case ClipFilter::text: return "text";
    case ClipFilter::link: return "link";
    case ClipFilter::image: return "image";
    case ClipFilter::files: return "files";
    case ClipFilter::pinned: return "pinned";
    }
    return "all";
}

std::optional<ClipFilter> clipFilterFromRawValue(std::string_view rawValue)
{
    for (const auto filter : allClipFilters) {
        if (quillmere::rawValue(filter) == rawValue)
            return filter;
    }
    return std::nullopt;
}

} // namespace quillmere
