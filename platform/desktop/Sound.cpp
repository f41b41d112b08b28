#include "platform/desktop/Sound.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveSound.h"
#include "platform/desktop/sim/SimDesktop.h"

namespace quillmere::desktop::sound {

void beep()
{
    if (backend() == Backend::sim)
        SimDesktop::shared().sounds.emplace_back("beep");
    else
        live::playThemeSound({"bell"});
}

void shutter()
{
    if (backend() == Backend::sim)
        SimDesktop::shared().sounds.emplace_back("shutter");
    else
        live::playThemeSound({"screen-capture", "camera-shutter"});
}

void play(std::string_view name)
{
    if (backend() == Backend::sim)
        SimDesktop::shared().sounds.emplace_back(name);
    else
        live::playThemeSound({std::string(name)});
}

} // namespace quillmere::desktop::sound
