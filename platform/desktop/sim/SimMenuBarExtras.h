#pragma once

#include "platform/desktop/MenuBarExtras.h"

namespace quillmere::desktop {

class SimDesktop;

// The simulated bar's items as the other applications describe them, and
// the window server's list with the bar's item windows on the status layer.
class SimMenuBarExtras final : public MenuBarExtras {
public:
    explicit SimMenuBarExtras(SimDesktop& desktop) : desktop_(desktop) {}

    std::map<std::int64_t, std::vector<ExtraElement>> extras(const std::vector<std::int64_t>& pids) override;
    bool press(std::int64_t pid, const ExtraElement& element) override;
    std::vector<WindowDescription> windowList() override;
    std::optional<Rect> notch(const Screen& screen) override;
    bool reducedMotion() const override;

    // Own status items' windows are numbered from here.
    static constexpr std::uint32_t firstOwnWindow = 30000;

private:
    SimDesktop& desktop_;
};

} // namespace quillmere::desktop
