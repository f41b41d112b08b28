#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/Watermark.h"
#include "core/history/Snippet.h"
#include "core/settingsfile/ConfigGroup.h"
#include "core/settingsfile/ConfigPackError.h"
#include "core/settingsfile/ConfigSetting.h"
#include "core/settingsfile/ConfigValue.h"
#include "core/settingsfile/PackShortcut.h"
#include "core/support/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

using Bytes = std::vector<std::uint8_t>;

// A settings file in memory: carried preferences, watermark presets and
// their logos, background, hot keys, snippets and the capture folder.
struct ConfigPack {
    struct Info {
        std::string name;
        std::string summary;
        std::string author;
        std::optional<double> created; // seconds since 1970
        std::string appVersion;
        friend bool operator==(const Info&, const Info&) = default;
    };

    struct Watermarks {
        std::vector<Watermark> presets;
        std::optional<Uuid> selected;
        std::optional<Uuid> automatic;
        friend bool operator==(const Watermarks&, const Watermarks&) = default;
    };

    static constexpr std::string_view formatName = "app.quillmere.config";
    static constexpr std::string_view legacyFormat = "app.marlind.config";
    static constexpr std::string_view fileExtension = "quillmereconfig";
    static constexpr std::int64_t schemaVersion = 1;
    static constexpr std::size_t maxBytes = 16'777'216;
    static constexpr std::size_t maxLogoBytes = 4'194'304;
    static constexpr int maxLogoPixels = 4096;
    static constexpr int maxLogos = 5;

    std::string format{formatName};
    std::int64_t schema = schemaVersion;
    std::int64_t requiresVersion = 1; // "requires": `requires` is a C++ keyword
    Info info;
    std::map<std::string, ConfigValue> settings;
    std::optional<Watermarks> watermarks;
    std::map<std::string, Bytes> logos;
    std::optional<Backdrop> backdrop;
    std::optional<std::vector<ShortcutEntry>> shortcuts;
    std::optional<std::vector<Snippet>> snippets;
    std::optional<std::string> saveFolder;

    // Checks and decodes a whole file; returns its cleaned pack.
    static ConfigPack read(std::string_view data); // throws ConfigPackError
    // The same checks and decoding without the cleaning: for the app's own
    // backups, whose values must come back exactly as they were stored.
    static ConfigPack readAsStored(std::string_view data); // throws ConfigPackError
    // The pack as a settings file, unchanged; throws ConfigPackEncodingError.
    std::string data() const;

    // True for a path ending in ".quillmereconfig" or ".marlindconfig", any case.
    static bool accepts(std::string_view path);

    // Cleaning.
    ConfigPack sanitized() const;
    static std::string clean(const std::optional<std::string>& text, int max, bool lines);
    static bool looksLikePicture(const Bytes& data);
    static Watermark sanitize(const Watermark& preset);
    static Backdrop sanitize(const Backdrop& backdrop);
    std::set<ConfigGroup> groups() const;
    ConfigPack only(const std::set<ConfigGroup>& groups) const;
    static std::string portablePath(std::string_view path, std::string_view home);
    static std::string localPath(std::string_view path, std::string_view home);

    // The carried preferences, in their fixed order, and by key.
    static const std::vector<ConfigSetting>& settingsRules();
    static const std::map<std::string, ConfigSetting, std::less<>>& rulesByKey();

    friend bool operator==(const ConfigPack&, const ConfigPack&) = default;
};

} // namespace quillmere
