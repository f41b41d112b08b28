#pragma once

#include "app/base/L.h"

#include <QString>

#include <functional>

namespace quillmere {

class ConfigPacks;
class Localization;
class Preferences;
class ShortcutCenter;
class UserDefaults;

// What the tabs of the settings window work over: the settings, the
// language their texts come in, the defaults domain behind both, the hot-key
// registry, the settings-file controller, and how the app reopens itself.
struct SettingsContext {
    Preferences& preferences;
    Localization& localization;
    UserDefaults& defaults;
    ShortcutCenter& shortcuts;
    ConfigPacks& packs;
    // Starts a new instance of the app and quits this one.
    std::function<void()> reopen;
    // Whether the screen recorder can take the microphone on this system.
    std::function<bool()> recorderTakesMicrophone = [] { return true; };

    // An English key in the interface language, formatted with its locale.
    template <class... Arguments>
    QString text(const char* key, const Arguments&... arguments) const
    {
        return localizedString(localization, key, {LocalizedArgument(arguments)...});
    }
};

} // namespace quillmere
