// Picks each service's backend: the simulated desktop or the X11 session.
#include "platform/desktop/Backend.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Permissions.h"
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

std::optional<RunningApplication> Workspace::frontOtherThanSelf(const std::optional<RunningApplication>& kept) const
{
    const auto front = frontmostApplication();
    if (front && front->pid == currentApplication().pid)
        return kept;
    return front;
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

} // namespace quillmere::desktop
