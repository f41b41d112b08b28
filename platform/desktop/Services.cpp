// Picks each service's backend: the simulated desktop or the X11 session.
#include "platform/desktop/Backend.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/live/LiveServices.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"

#include <QApplication>

namespace quillmere::desktop {

Workspace& Workspace::shared()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().workspace();
    static LiveWorkspace live;
    return live;
}

bool Workspace::isSelfFront() const
{
    const auto front = frontmostApplication();
    return front && front->pid == currentApplication().pid;
}

Permissions& Permissions::shared()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().permissionService();
    static LivePermissions live;
    return live;
}

HotKeyCenter& HotKeyCenter::shared()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().hotKeys();
    static LiveHotKeyCenter live;
    return live;
}

namespace sound {

void beep()
{
    if (backend() == Backend::sim)
        SimDesktop::shared().sounds.emplace_back("beep");
    else
        QApplication::beep();
}

void play(std::string_view name)
{
    // X11 has no named system sounds; the live session stays silent.
    if (backend() == Backend::sim)
        SimDesktop::shared().sounds.emplace_back(name);
}

} // namespace sound

} // namespace quillmere::desktop
