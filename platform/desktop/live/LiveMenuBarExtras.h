#pragma once

#include "platform/desktop/MenuBarExtras.h"

namespace quillmere::desktop {

// Other applications' tray items on an X11 desktop. Tray hosts place their
// icons themselves and publish no notch. The window list is the windows on
// screen: X11 tells nothing of windows it does not show.
class LiveMenuBarExtras final : public MenuBarExtras {
public:
    std::map<std::int64_t, std::vector<ExtraElement>> extras(const std::vector<std::int64_t>& pids) override;
    bool press(std::int64_t pid, const ExtraElement& element) override;
    std::vector<WindowDescription> windowList() override;
    std::optional<Rect> notch(const Screen&) override { return std::nullopt; }
    bool reducedMotion() const override;
};

} // namespace quillmere::desktop
