#include "app/selftest/WelcomeSuite.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/selftest/OffscreenView.h"
#include "app/welcome/WelcomeModel.h"
#include "app/welcome/WelcomeView.h"
#include "platform/desktop/Permissions.h"

namespace quillmere::SelfTest {

namespace {

constexpr int kMostPoints = 720;

std::string word(bool value)
{
    return value ? "true" : "false";
}

} // namespace

WelcomeRig WelcomeRig::shipped(const SuiteContext& context)
{
    WelcomeRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.preferences = &Preferences::shared();
    rig.localization = &Localization::shared();
    rig.permissions = &desktop::Permissions::shared();
    rig.makeModel = [] { return std::make_unique<WelcomeModel>(); };
    return rig;
}

void welcome(const WelcomeRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::unique_ptr<WelcomeModel> model = rig.makeModel();
    model->refresh();
    const bool screen = rig.permissions->screenRecordingPreflight();
    const bool accessibility = rig.permissions->accessibilityTrusted() || rig.permissions->canMakeEventTap();
    sinks.check(model->screen() == screen && model->accessibility() == accessibility,
                "the welcome window shows the real permission state (screen " + word(model->screen()) +
                    ", accessibility " + word(model->accessibility()) + ")");

    {
        OffscreenView host(QSize(620, 700));
        host.put(new WelcomeView(*model, *rig.preferences, *rig.localization, rig.preferences->defaults(),
                                 {[] {}, [] {}}));
        host.settle(sinks);
        const double height = host.fittingHeight();
        sinks.check(height <= kMostPoints, "everything in the welcome window fits (" +
                                               std::to_string(static_cast<long long>(height)) + " pt)");
        host.save(rig.folder / "welcome.png");
    }
    // The view starts the one-second refresh once shown; nothing may keep firing.
    model->stopWatching();
}

} // namespace quillmere::SelfTest
