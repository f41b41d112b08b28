#pragma once

#include "app/base/Preferences.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::SelfTest {

// Remembers the boolean settings given and puts them back, in the same
// order, on every way out of the scope; a setting that was never stored is
// left unstored again, so the settings file ends as it was.
class PreferenceKeeper {
public:
    struct Accessor {
        bool (Preferences::*get)() const;
        void (Preferences::*set)(bool);
        std::string key;
    };

    PreferenceKeeper(Preferences& preferences, std::vector<Accessor> accessors)
        : preferences_(preferences), accessors_(std::move(accessors))
    {
        for (const Accessor& accessor : accessors_)
            saved_.push_back({(preferences_.*accessor.get)(), preferences_.defaults().object(accessor.key).has_value()});
    }
    ~PreferenceKeeper()
    {
        for (std::size_t index = 0; index < accessors_.size(); ++index) {
            const Accessor& accessor = accessors_[index];
            if ((preferences_.*accessor.get)() != saved_[index].value)
                (preferences_.*accessor.set)(saved_[index].value);
            if (!saved_[index].stored)
                preferences_.defaults().remove(accessor.key);
        }
    }
    PreferenceKeeper(const PreferenceKeeper&) = delete;
    PreferenceKeeper& operator=(const PreferenceKeeper&) = delete;

private:
    struct Saved {
        bool value;
        bool stored;
    };

    Preferences& preferences_;
    std::vector<Accessor> accessors_;
    std::vector<Saved> saved_;
};

// Remembers settings of any kind and puts them back, in the order kept, on
// every way out of the scope: the value through its setter, so listeners
// hear of it, then the stored form exactly as found (a key that was absent
// is removed again).
class SettingsKeeper {
public:
    explicit SettingsKeeper(Preferences& preferences) : preferences_(preferences) {}
    ~SettingsKeeper()
    {
        for (Kept& kept : kept_) {
            kept.restore();
            if (kept.stored)
                preferences_.defaults().set(kept.key, *kept.stored);
            else
                preferences_.defaults().remove(kept.key);
        }
    }
    SettingsKeeper(const SettingsKeeper&) = delete;
    SettingsKeeper& operator=(const SettingsKeeper&) = delete;

    template <class Value, class Setter>
    SettingsKeeper& keep(std::string key, const Value& (Preferences::*get)() const, Setter set)
    {
        return remember(std::move(key), Value((preferences_.*get)()), set);
    }
    template <class Value, class Setter>
    SettingsKeeper& keep(std::string key, Value (Preferences::*get)() const, Setter set)
    {
        return remember(std::move(key), Value((preferences_.*get)()), set);
    }

    // A key whose setter lives elsewhere: only its stored form comes back.
    SettingsKeeper& keepStored(std::string key)
    {
        std::optional<PropertyValue> stored = preferences_.defaults().object(key);
        kept_.push_back({std::move(key), std::move(stored), [] {}});
        return *this;
    }

private:
    struct Kept {
        std::string key;
        std::optional<PropertyValue> stored;
        std::function<void()> restore;
    };

    template <class Value, class Setter>
    SettingsKeeper& remember(std::string key, Value saved, Setter set)
    {
        Preferences& preferences = preferences_;
        std::optional<PropertyValue> stored = preferences_.defaults().object(key);
        kept_.push_back({std::move(key), std::move(stored), [&preferences, saved = std::move(saved), set] {
                             (preferences.*set)(saved);
                         }});
        return *this;
    }

    Preferences& preferences_;
    std::vector<Kept> kept_;
};

} // namespace quillmere::SelfTest
