#pragma once

#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/StringTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// An application bundle laid out as <name>.app/Contents/{Info.plist,
// MacOS/, Resources/<language>.lproj/}. A plain folder opens too; it then
// has no information and keeps its resources at its top.
class Bundle {
public:
    // Nothing when the path is not a folder.
    static std::optional<Bundle> open(const std::filesystem::path& root);

    // The bundle of a program inside it: three folders above the executable
    // (…/Quillmere.app/Contents/MacOS/quillmere-mcp).
    static std::optional<Bundle> containingExecutable(const std::filesystem::path& executable);

    // The running program's bundle, else the folder of the program.
    static Bundle main();

    const std::filesystem::path& bundlePath() const { return root_; }
    const std::filesystem::path& resourcesPath() const { return resources_; }

    // Info.plist's top dictionary; nothing when the bundle has none.
    const std::optional<PropertyValue::Dictionary>& infoDictionary() const { return info_; }
    std::optional<PropertyValue> infoValue(std::string_view key) const;
    std::optional<std::string> infoString(std::string_view key) const;
    std::optional<std::string> identifier() const { return infoString("CFBundleIdentifier"); }
    std::string developmentLocalization() const;

    // <resources>/<name>.<type> when it exists; names that would leave the
    // resources folder give nothing.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

    // The language folders the bundle carries ("de", "en", …), sorted.
    std::vector<std::string> localizations() const;

    // The bundle's choice for a list of preferred languages ("de-AT",
    // "zh-CN", …): the best-matching language folder, else the development
    // language.
    std::vector<std::string> preferredLocalizations(const std::vector<std::string>& preferredLanguages) const;

    // Every table of one language folder; empty when there is none.
    StringTable strings(std::string_view localization) const;
    // One named table of a language folder (<name>.strings).
    StringTable strings(std::string_view localization, std::string_view table) const;

private:
    Bundle(std::filesystem::path root, std::filesystem::path resources, std::optional<PropertyValue::Dictionary> info);

    std::filesystem::path root_;
    std::filesystem::path resources_;
    std::optional<PropertyValue::Dictionary> info_;
};

// The user's preferred languages as BCP 47 codes, from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG ("de_DE.UTF-8" becomes "de-DE"); C and POSIX count
// as none.
std::vector<std::string> systemPreferredLanguages();

} // namespace quillmere
