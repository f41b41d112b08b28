#include "platform/desktop/Backend.h"

#include <cstdlib>
#include <string_view>

namespace quillmere::desktop {

Backend backend()
{
    static const Backend chosen = [] {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        return platform && std::string_view(platform).starts_with("offscreen") ? Backend::sim : Backend::live;
    }();
    return chosen;
}

} // namespace quillmere::desktop
