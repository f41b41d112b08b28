#include "app/base/AppLanguage.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"

namespace quillmere {

std::optional<AppLanguage> AppLanguage::fromRawValue(std::string_view raw)
{
    for (const auto language : allCases) {
        if (AppLanguage(language).rawValue() == raw)
            return AppLanguage(language);
    }
    return std::nullopt;
}

std::string_view AppLanguage::rawValue() const
{
    switch (value_) {
    case system: return "";
    case english: return "en";
    case chinese: return "zh-Hans";
    case japanese: return "ja";
    case german: return "de";
    }
    return "";
}

QString AppLanguage::title() const
{
    switch (value_) {
    case system: return L("Same as macOS");
    case english: return QStringLiteral("English");
    case chinese: return QStringLiteral("简体中文");
    case japanese: return QStringLiteral("日本語");
    case german: return QStringLiteral("Deutsch");
    }
    return {};
}

AppLanguage AppLanguage::chosen(const Preferences& preferences)
{
    return fromRawValue(preferences.language().toStdString()).value_or(system);
}

void AppLanguage::setChosen(Preferences& preferences, AppLanguage language)
{
    preferences.setLanguage(QString::fromUtf8(language.rawValue().data(), static_cast<int>(language.rawValue().size())));
}

AppLanguage AppLanguage::chosen()
{
    return chosen(Preferences::shared());
}

void AppLanguage::setChosen(AppLanguage language)
{
    setChosen(Preferences::shared(), language);
}

AppLanguage AppLanguage::showing(const Preferences& preferences, Localization& localization)
{
    const AppLanguage picked = chosen(preferences);
    std::string code;
    if (picked != system) {
        code = std::string(picked.rawValue());
    } else {
        const auto preferred = localization.preferredLocalizations();
        code = preferred.empty() ? "en" : preferred.front();
    }
    for (const auto language : {english, chinese, japanese, german}) {
        if (code.starts_with(AppLanguage(language).rawValue()))
            return language;
    }
    return english;
}

AppLanguage AppLanguage::showing()
{
    return showing(Preferences::shared(), Localization::shared());
}

} // namespace quillmere
