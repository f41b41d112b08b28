#pragma once

#include "app/shell/Preferences.h"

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

} // namespace quillmere::SelfTest
