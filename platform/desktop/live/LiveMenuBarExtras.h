#pragma once

#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/live/WindowIdentity.h"
#include "platform/desktop/live/Xcb.h"

#include <memory>
#include <set>

namespace quillmere::desktop {

// Other applications' tray items on an X11 desktop: the StatusNotifierItems
// on the session bus as their extras, and the icons docked in an XEmbed tray
// in the window list beside the windows on screen (X11 tells nothing of
// windows it does not show). Tray hosts place their icons themselves and
// publish no notch.
class LiveMenuBarExtras final : public MenuBarExtras {
public:
    LiveMenuBarExtras();
    ~LiveMenuBarExtras() override;

    std::map<std::int64_t, std::vector<ExtraElement>> extras(const std::vector<std::int64_t>& pids) override;
    bool press(std::int64_t pid, const ExtraElement& element) override;
    // The windows on screen, and the docked icons no StatusNotifierItem
    // stands for, where they show.
    std::vector<WindowDescription> windowList() override;
    bool windowListAddsToExtras() const override { return true; }
    std::optional<Rect> notch(const Screen&) override { return std::nullopt; }
    bool reducedMotion() const override;

    // The icons a StatusNotifierItem already lists: those of a program that
    // publishes items, and every icon of a tray whose own process publishes
    // items (a proxy that shows the icons it docks as items).
    static std::vector<WindowDescription> withoutNotifierItems(std::vector<WindowDescription> icons,
        std::int64_t trayPid, const std::set<std::int64_t>& notifierPids);

private:
    std::vector<WindowDescription> dockedIcons();
    xcb::Connection* connection();

    std::unique_ptr<xcb::Connection> connection_;
    std::unique_ptr<live::WindowReader> reader_;
};

} // namespace quillmere::desktop
