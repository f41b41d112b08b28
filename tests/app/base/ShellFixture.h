#pragma once

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

namespace quillmere::testing {

// A private preferences domain, the built bundle's string tables and
// objects made over them, as fresh as a first start.
struct ShellFixture {
    TempDir dir;
    UserDefaults defaults{"app.quillmere.Quillmere", dir.path()};
    std::unique_ptr<Localization> localization = makeLocalization(defaults);
    std::unique_ptr<Preferences> preferences;

    static std::unique_ptr<Localization> makeLocalization(UserDefaults& defaults)
    {
        return std::make_unique<Localization>(defaults, *Bundle::open(QUILLMERE_BUNDLE_DIR));
    }

    Preferences& start()
    {
        preferences = std::make_unique<Preferences>(defaults, *localization);
        return *preferences;
    }

    // A second start: a new defaults handle, language and settings object.
    Preferences& restart()
    {
        preferences.reset();
        restartedDefaults = std::make_unique<UserDefaults>("app.quillmere.Quillmere", dir.path());
        localization = makeLocalization(*restartedDefaults);
        preferences = std::make_unique<Preferences>(*restartedDefaults, *localization);
        return *preferences;
    }

    // What another program sees in the domain file.
    UserDefaults reader() const { return UserDefaults("app.quillmere.Quillmere", dir.path()); }

    std::unique_ptr<UserDefaults> restartedDefaults;
};

} // namespace quillmere::testing
