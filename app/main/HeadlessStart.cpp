#include "app/main/HeadlessStart.h"

#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <string>

namespace quillmere {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

void chooseHeadlessWithoutDisplay(const Bundle& bundle)
{
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return;
    std::string platform = "offscreen";
    if (const auto screens = bundle.pathForResource("offscreen-screens", "json"))
        platform += ":configfile=" + screens->string();
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

} // namespace quillmere
