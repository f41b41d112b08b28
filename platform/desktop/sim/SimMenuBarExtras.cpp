#include "platform/desktop/sim/SimMenuBarExtras.h"

#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <algorithm>
#include <charconv>

namespace quillmere::desktop {

namespace {

std::optional<Rect> frameOf(const SimStatusBar& bar, const SimBarExtra& extra)
{
    for (const SimStatusBar::Slot& slot : bar.laidOut())
        if (slot.extra == &extra)
            return screens::topDown(slot.frame);
    return std::nullopt;
}

std::string ownerName(SimDesktop& desktop, std::int64_t pid)
{
    if (const SimApplication* app = desktop.application(pid))
        return app->name;
    return {};
}

} // namespace

std::map<std::int64_t, std::vector<ExtraElement>> SimMenuBarExtras::extras(const std::vector<std::int64_t>& pids)
{
    SimStatusBar& bar = desktop_.statusBar();
    std::map<std::int64_t, std::vector<ExtraElement>> found;
    for (const SimBarExtra* extra : bar.extras()) {
        if (std::find(pids.begin(), pids.end(), extra->pid) == pids.end() || !bar.answers(extra->pid))
            continue;
        ExtraElement element{extra->description, extra->title, extra->help, std::nullopt, std::to_string(extra->number)};
        if (!extra->frameless)
            element.frame = frameOf(bar, *extra);
        element.picture = extra->picture;
        found[extra->pid].push_back(std::move(element));
    }
    return found;
}

bool SimMenuBarExtras::press(std::int64_t pid, const ExtraElement& element)
{
    SimStatusBar& bar = desktop_.statusBar();
    std::uint32_t number = 0;
    const auto* end = element.handle.data() + element.handle.size();
    if (std::from_chars(element.handle.data(), end, number).ptr != end || !bar.answers(pid))
        return false;
    SimBarExtra* extra = bar.extra(number);
    if (!extra || extra->pid != pid)
        return false;
    ++extra->presses;
    return true;
}

std::vector<WindowDescription> SimMenuBarExtras::windowList()
{
    SimStatusBar& bar = desktop_.statusBar();
    std::vector<WindowDescription> list;
    for (const SimStatusBar::Slot& slot : bar.laidOut()) {
        WindowDescription window;
        window.layer = statusWindowLayer;
        window.bounds = screens::topDown(slot.frame);
        if (slot.extra) {
            window.number = slot.extra->number;
            window.ownerPid = slot.extra->pid;
            window.ownerName = ownerName(desktop_, slot.extra->pid);
            window.name = slot.extra->windowName;
        } else {
            window.number = firstOwnWindow + static_cast<const SimStatusItem*>(slot.own)->serial();
            window.ownerPid = desktop_.selfPid();
            window.ownerName = desktop_.workspace().currentApplication().name;
        }
        list.push_back(window);
    }
    for (const SimWindow& simWindow : desktop_.windowServer().windows()) {
        WindowDescription window;
        window.number = simWindow.number;
        window.layer = simWindow.layer;
        window.ownerPid = simWindow.ownerPid;
        window.ownerName = simWindow.ownerName.empty() ? ownerName(desktop_, simWindow.ownerPid) : simWindow.ownerName;
        window.bounds = screens::topDown(simWindow.frame);
        list.push_back(window);
    }
    return list;
}

std::optional<Rect> SimMenuBarExtras::notch(const Screen& screen)
{
    const auto main = screens::main();
    const auto notch = desktop_.statusBar().notch();
    if (!main || !notch || main->name != screen.name)
        return std::nullopt;
    return screens::topDown(*notch);
}

bool SimMenuBarExtras::reducedMotion() const
{
    return desktop_.statusBar().reducedMotion;
}

} // namespace quillmere::desktop
