#pragma once

#include "platform/desktop/LoginItems.h"

#include <optional>
#include <string>

namespace quillmere::desktop {

// The simulated desktop's login item: a flag, and a switch that makes the
// next changes fail with a reason.
class SimLoginItems final : public LoginItems {
public:
    static SimLoginItems& shared();

    bool enabled() const override { return enabled_; }
    void registerApp() override;
    void unregisterApp() override;

    void failWith(std::optional<std::string> reason) { failure_ = std::move(reason); }
    void reset()
    {
        enabled_ = false;
        failure_.reset();
    }

private:
    bool enabled_ = false;
    std::optional<std::string> failure_;
};

} // namespace quillmere::desktop
