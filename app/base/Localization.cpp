#include "app/base/Localization.h"

#include "app/base/StandardDefaults.h"

#include <filesystem>
#include <system_error>

namespace quillmere {

Localization::Localization(UserDefaults& defaults, Bundle mainBundle, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , mainBundle_(std::move(mainBundle))
{
}

Localization& Localization::shared()
{
    static Localization* instance = new Localization(standardUserDefaults(), Bundle::main());
    return *instance;
}

const std::string& Localization::currentLanguage()
{
    if (!currentLanguage_)
        currentLanguage_ = defaults_.stringForKey("app.language").value_or("");
    return *currentLanguage_;
}

void Localization::setCurrentLanguage(std::string code)
{
    currentLanguage_ = std::move(code);
}

std::vector<std::string> Localization::preferredLocalizations()
{
    // The stored per-application list comes before the system's, as the
    // platform lets it influence the choice at start.
    std::vector<std::string> languages = defaults_.stringArrayForKey("AppleLanguages").value_or(std::vector<std::string>{});
    for (auto& language : systemPreferredLanguages())
        languages.push_back(std::move(language));
    return mainBundle_.preferredLocalizations(languages);
}

std::shared_ptr<const StringTable> Localization::bundle(const std::string& code)
{
    if (cached_ && cached_->language == code)
        return cached_->tables;
    std::shared_ptr<const StringTable> tables;
    // A language "folder" that is really a file cannot be opened: the main
    // bundle stands in for it as for a missing one.
    const auto folder = code.empty() ? std::nullopt : mainBundle_.pathForResource(code, "lproj");
    std::error_code error;
    if (folder && std::filesystem::is_directory(*folder, error))
        tables = std::make_shared<const StringTable>(mainBundle_.strings(code));
    else
        tables = std::make_shared<const StringTable>(mainBundle_.strings(preferredLocalizations().front()));
    cached_ = CachedTables{code, tables};
    return tables;
}

const NumberStyle& Localization::numberStyle(const std::string& code)
{
    if (!cachedStyle_ || cachedStyle_->language != code)
        cachedStyle_ = CachedStyle{code, NumberStyle::forLocale(code)};
    return cachedStyle_->style;
}

std::string Localization::localize(std::string_view key, std::span<const FormatArgument> arguments)
{
    const std::string code = currentLanguage();
    const auto tables = bundle(code);
    const std::string* text = tables->find(key);
    return formatString(text ? std::string_view(*text) : key, arguments, numberStyle(code));
}

} // namespace quillmere
