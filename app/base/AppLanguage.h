#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

class Localization;
class Preferences;

// The interface languages, with the system's as the first choice.
class AppLanguage {
public:
    enum Case { system, english, chinese, japanese, german };

    constexpr AppLanguage(Case value) : value_(value) {}

    // Exactly "", "en", "zh-Hans", "ja" or "de".
    static std::optional<AppLanguage> fromRawValue(std::string_view raw);
    static constexpr std::array<Case, 5> allCases{system, english, chinese, japanese, german};

    std::string_view rawValue() const;
    // Each language in its own script; only the system's choice is translated.
    QString title() const;

    // The language the user picked, read from and written through the preference.
    static AppLanguage chosen();
    static void setChosen(AppLanguage language);
    static AppLanguage chosen(const Preferences& preferences);
    static void setChosen(Preferences& preferences, AppLanguage language);

    // The language the interface really shows; never `system`.
    static AppLanguage showing();
    static AppLanguage showing(const Preferences& preferences, Localization& localization);

    Case value() const { return value_; }
    friend bool operator==(AppLanguage, AppLanguage) = default;

private:
    Case value_;
};

} // namespace quillmere
