#pragma once

#include "app/selftest/SuiteRig.h"

#include <functional>
#include <memory>

namespace quillmere {
class Localization;
class Preferences;
class WelcomeModel;
namespace desktop {
class Permissions;
}
} // namespace quillmere

namespace quillmere::SelfTest {

// The Welcome window's permission rows tell the truth and its content fits
// a small screen.
struct WelcomeRig {
    Sinks sinks;
    std::filesystem::path folder;
    Preferences* preferences = nullptr;
    Localization* localization = nullptr;
    // The permissions the expectation is read from.
    desktop::Permissions* permissions = nullptr;
    std::function<std::unique_ptr<WelcomeModel>()> makeModel;

    static WelcomeRig shipped(const SuiteContext& context);
};

void welcome(const WelcomeRig& rig);

} // namespace quillmere::SelfTest
