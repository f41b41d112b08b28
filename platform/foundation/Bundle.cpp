#include "platform/foundation/Bundle.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace quillmere {

namespace {

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// "de_DE.UTF-8@euro" -> "de-DE"
std::optional<std::string> posixToLanguageCode(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    std::string code(name);
    std::replace(code.begin(), code.end(), '_', '-');
    return code;
}

// zh-CN -> zh-Hans, zh-TW -> zh-Hant: the scripts our folders are named by.
std::vector<std::string> candidatesFor(const std::string& language)
{
    std::vector<std::string> candidates{language};
    std::string lower = language;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.starts_with("zh") && lower.find("hans") == std::string::npos && lower.find("hant") == std::string::npos) {
        const bool traditional = lower.find("-tw") != std::string::npos || lower.find("-hk") != std::string::npos
            || lower.find("-mo") != std::string::npos;
        candidates.push_back(traditional ? "zh-Hant" : "zh-Hans");
    }
    for (std::string shorter = language; shorter.find('-') != std::string::npos;) {
        shorter.erase(shorter.rfind('-'));
        candidates.push_back(shorter);
    }
    return candidates;
}

} // namespace

Bundle::Bundle(std::filesystem::path root, std::filesystem::path resources, std::optional<PropertyValue::Dictionary> info)
    : root_(std::move(root))
    , resources_(std::move(resources))
    , info_(std::move(info))
{
}

std::optional<Bundle> Bundle::open(const std::filesystem::path& root)
{
    if (!isFolder(root))
        return std::nullopt;
    const auto contents = root / "Contents";
    const bool packaged = isFolder(contents);
    std::optional<PropertyValue::Dictionary> info;
    if (auto plist = propertylist::readFile((packaged ? contents : root) / "Info.plist")) {
        if (auto* dictionary = plist->get<PropertyValue::Dictionary>())
            info = std::move(*dictionary);
    }
    return Bundle(root, packaged ? contents / "Resources" : root, std::move(info));
}

std::optional<Bundle> Bundle::containingExecutable(const std::filesystem::path& executable)
{
    const auto root = executable.parent_path().parent_path().parent_path();
    if (root.empty())
        return std::nullopt;
    return open(root);
}

Bundle Bundle::main()
{
    const auto executable = paths::executable();
    if (executable) {
        if (auto bundle = containingExecutable(*executable); bundle && bundle->infoDictionary())
            return *bundle;
        if (auto folder = open(executable->parent_path()))
            return *folder;
    }
    return Bundle(std::filesystem::current_path(), std::filesystem::current_path(), std::nullopt);
}

std::optional<PropertyValue> Bundle::infoValue(std::string_view key) const
{
    if (!info_)
        return std::nullopt;
    const auto found = info_->find(std::string(key));
    if (found == info_->end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> Bundle::infoString(std::string_view key) const
{
    const auto value = infoValue(key);
    if (const auto* text = value ? value->get<std::string>() : nullptr)
        return *text;
    return std::nullopt;
}

std::string Bundle::developmentLocalization() const
{
    return infoString("CFBundleDevelopmentRegion").value_or("en");
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type) const
{
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    const auto path = resources_ / file;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return path;
}

std::vector<std::string> Bundle::localizations() const
{
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(resources_, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".lproj" && it->is_directory(error))
            found.push_back(it->path().stem().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> Bundle::preferredLocalizations(const std::vector<std::string>& preferredLanguages) const
{
    const auto available = localizations();
    for (const auto& language : preferredLanguages) {
        for (const auto& candidate : candidatesFor(language)) {
            const auto match = std::find_if(available.begin(), available.end(), [&](const std::string& name) {
                return name.size() == candidate.size()
                    && std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                       });
            });
            if (match != available.end())
                return {*match};
        }
    }
    return {developmentLocalization()};
}

StringTable Bundle::strings(std::string_view localization) const
{
    const auto folder = pathForResource(localization, "lproj");
    return folder ? StringTable::loadFolder(*folder) : StringTable();
}

StringTable Bundle::strings(std::string_view localization, std::string_view table) const
{
    const auto folder = pathForResource(localization, "lproj");
    if (!folder || table.find('/') != std::string_view::npos || table.starts_with("."))
        return StringTable();
    return StringTable::loadFile(*folder / (std::string(table) + ".strings"));
}

std::vector<std::string> systemPreferredLanguages()
{
    std::vector<std::string> languages;
    const auto add = [&](std::string_view name) {
        if (auto code = posixToLanguageCode(name);
            code && std::find(languages.begin(), languages.end(), *code) == languages.end())
            languages.push_back(std::move(*code));
    };
    // LANGUAGE is a colon-separated priority list, honoured unless the
    // locale is C.
    const char* all = std::getenv("LC_ALL");
    const char* messages = std::getenv("LC_MESSAGES");
    const char* lang = std::getenv("LANG");
    const char* effective = all && *all ? all : messages && *messages ? messages : lang;
    if (const char* list = std::getenv("LANGUAGE"); list && *list && effective && posixToLanguageCode(effective)) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (effective && *effective)
        add(effective);
    return languages;
}

} // namespace quillmere
