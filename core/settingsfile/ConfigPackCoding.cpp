#include "core/settingsfile/ConfigPack.h"

#include "core/settingsfile/LiftedLogos.h"
#include "core/support/Base64.h"
#include "core/support/Dates.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"
#include "core/support/TextCase.h"

#include <cmath>

namespace quillmere {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Far deeper than any settings file; keeps parsing memory and recursion small.
constexpr std::size_t kMaxNesting = 512;

struct Header {
    std::optional<std::string> format;
    std::optional<std::int64_t> schema;
    std::optional<std::int64_t> requires_;
};

Header readHeader(const Json& root)
{
    if (!root.is_object())
        throw ConfigPackError::damaged();
    Header header;
    if (const auto* format = json::member(root, "format")) {
        if (!format->is_string())
            throw ConfigPackError::damaged();
        header.format = format->get<std::string>();
    }
    for (auto [key, field] : {std::pair{"schema", &header.schema}, std::pair{"requires", &header.requires_}}) {
        if (const auto* value = json::member(root, key)) {
            *field = json::asInt64(*value);
            if (!*field)
                throw ConfigPackError::damaged();
        }
    }
    return header;
}

std::string textOrEmpty(const Json& object, const char* key)
{
    const auto* value = json::member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

ConfigPack::Info decodeInfo(const Json* object)
{
    ConfigPack::Info info;
    if (!object || !object->is_object())
        return info;
    info.name = ConfigPack::clean(textOrEmpty(*object, "name"), 80, false);
    info.summary = ConfigPack::clean(textOrEmpty(*object, "summary"), 1000, true);
    info.author = ConfigPack::clean(textOrEmpty(*object, "author"), 80, false);
    info.appVersion = ConfigPack::clean(textOrEmpty(*object, "appVersion"), 32, false);
    if (const auto* created = json::member(*object, "created"); created && created->is_string())
        info.created = dates::parseIso8601(created->get_ref<const std::string&>());
    return info;
}

std::map<std::string, ConfigValue> decodeSettings(const Json* object)
{
    std::map<std::string, ConfigValue> settings;
    if (!object || !object->is_object())
        return settings;
    for (const auto& [key, value] : object->items())
        settings.emplace(key, ConfigValue::fromJson(value));
    return settings;
}

std::optional<Uuid> optionalUuid(const Json& object, const char* key)
{
    const auto* value = json::member(object, key);
    if (!value)
        return std::nullopt;
    const auto parsed = value->is_string() ? Uuid::parse(value->get_ref<const std::string&>()) : std::nullopt;
    if (!parsed)
        throw json::DecodingError(json::DecodingError::Kind::dataCorrupted, std::string("Invalid UUID under ") + key);
    return parsed;
}

std::optional<ConfigPack::Watermarks> decodeWatermarks(const Json* object)
{
    if (!object)
        return std::nullopt;
    try {
        const auto& presets = json::required(*object, "presets");
        if (!presets.is_array())
            return std::nullopt;
        ConfigPack::Watermarks watermarks;
        for (const auto& element : presets)
            watermarks.presets.push_back(Watermark::fromJson(element));
        watermarks.selected = optionalUuid(*object, "selected");
        watermarks.automatic = optionalUuid(*object, "automatic");
        return watermarks;
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

std::map<std::string, Bytes> decodeLogos(const Json* object)
{
    std::map<std::string, Bytes> logos;
    if (!object || !object->is_object())
        return logos;
    for (const auto& [name, value] : object->items()) {
        auto bytes = value.is_string() ? base64::decode(value.get_ref<const std::string&>()) : std::nullopt;
        if (!bytes)
            return {};
        logos.emplace(name, std::move(*bytes));
    }
    return logos;
}

// The same, for texts set aside before the file was read as JSON.
std::map<std::string, Bytes> decodeLogoTexts(const std::map<std::string, std::string_view, std::less<>>& texts)
{
    std::map<std::string, Bytes> logos;
    for (const auto& [name, text] : texts) {
        auto bytes = base64::decode(text);
        if (!bytes)
            return {};
        logos.emplace(name, std::move(*bytes));
    }
    return logos;
}

std::optional<PackShortcut> decodeChord(const Json& entry)
{
    const auto* chord = json::member(entry, "shortcut");
    if (!chord)
        return std::nullopt;
    const auto keyCode = json::asInt64(json::required(*chord, "keyCode"));
    const auto modifiers = json::asUInt64(json::required(*chord, "modifiers"));
    if (!keyCode || !modifiers)
        json::throwMismatch("shortcut", "integer key code and modifiers");
    return PackShortcut{*keyCode, *modifiers, json::requiredString(*chord, "key")};
}

std::optional<std::vector<ShortcutEntry>> decodeShortcuts(const Json* array)
{
    if (!array || !array->is_array())
        return std::nullopt;
    try {
        std::vector<ShortcutEntry> entries;
        for (const auto& element : *array)
            entries.push_back(ShortcutEntry{json::requiredString(element, "action"), decodeChord(element)});
        return entries;
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

std::optional<std::vector<Snippet>> decodeSnippets(const Json* array)
{
    if (!array || !array->is_array())
        return std::nullopt;
    try {
        std::vector<Snippet> snippets;
        for (const auto& element : *array)
            snippets.push_back(Snippet::fromJson(element));
        return snippets;
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

ConfigPack decodePack(const Json& root, const Header& header)
{
    ConfigPack pack;
    pack.format = *header.format;
    pack.schema = *header.schema;
    pack.requiresVersion = header.requires_.value_or(1);
    pack.info = decodeInfo(json::member(root, "info"));
    pack.settings = decodeSettings(json::member(root, "settings"));
    pack.watermarks = decodeWatermarks(json::member(root, "watermarks"));
    pack.logos = decodeLogos(json::member(root, "logos"));
    if (const auto* backdrop = json::member(root, "backdrop")) {
        try {
            pack.backdrop = Backdrop::fromJson(*backdrop);
        } catch (const json::DecodingError&) {
        }
    }
    pack.shortcuts = decodeShortcuts(json::member(root, "shortcuts"));
    pack.snippets = decodeSnippets(json::member(root, "snippets"));
    if (const auto* folder = json::member(root, "saveFolder"); folder && folder->is_string())
        pack.saveFolder = folder->get<std::string>();
    return pack;
}

void requireFinite(const OrderedJson& value)
{
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        throw ConfigPackEncodingError("A number that is not finite cannot be written as JSON.");
    if (value.is_structured()) {
        for (const auto& element : value)
            requireFinite(element);
    }
}

} // namespace

ConfigPack ConfigPack::read(std::string_view data)
{
    return readAsStored(data).sanitized();
}

ConfigPack ConfigPack::readAsStored(std::string_view data)
{
    if (data.size() > maxBytes)
        throw ConfigPackError::tooLarge();
    if (!json::nestingWithin(data, kMaxNesting))
        throw ConfigPackError::damaged();
    const auto lifted = liftLogos(data);
    const std::string_view readable = lifted ? std::string_view(lifted->rest) : data;
    const Json root = Json::parse(readable.begin(), readable.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded())
        throw ConfigPackError::damaged();
    const Header header = readHeader(root);
    const bool knownFormat = header.format && (*header.format == formatName || *header.format == legacyFormat);
    if (!knownFormat || !header.schema || *header.schema <= 0)
        throw ConfigPackError::notAPack();
    if (header.requires_ && *header.requires_ > schemaVersion)
        throw ConfigPackError::newerVersion(*header.schema);
    ConfigPack pack = decodePack(root, header);
    if (lifted)
        pack.logos = decodeLogoTexts(lifted->texts);
    return pack;
}

std::string ConfigPack::data() const
{
    OrderedJson root;
    root["format"] = format;
    root["schema"] = schema;
    root["requires"] = requiresVersion;

    OrderedJson infoObject;
    infoObject["name"] = info.name;
    infoObject["summary"] = info.summary;
    infoObject["author"] = info.author;
    if (info.created)
        infoObject["created"] = dates::iso8601(*info.created);
    infoObject["appVersion"] = info.appVersion;
    root["info"] = std::move(infoObject);

    OrderedJson settingsObject = OrderedJson::object();
    for (const auto& [key, value] : settings)
        settingsObject[key] = value.toJson();
    root["settings"] = std::move(settingsObject);

    if (watermarks) {
        OrderedJson object;
        object["presets"] = OrderedJson::array();
        for (const auto& preset : watermarks->presets)
            object["presets"].push_back(preset.toJson());
        if (watermarks->selected)
            object["selected"] = watermarks->selected->string();
        if (watermarks->automatic)
            object["automatic"] = watermarks->automatic->string();
        root["watermarks"] = std::move(object);
    }

    OrderedJson logoObject = OrderedJson::object();
    for (const auto& [name, bytes] : logos)
        logoObject[name] = base64::encode(bytes);
    root["logos"] = std::move(logoObject);

    if (backdrop)
        root["backdrop"] = backdrop->toJson();
    if (shortcuts) {
        OrderedJson array = OrderedJson::array();
        for (const auto& entry : *shortcuts) {
            OrderedJson object;
            object["action"] = entry.action;
            if (entry.shortcut)
                object["shortcut"] = OrderedJson{{"keyCode", entry.shortcut->keyCode}, {"modifiers", entry.shortcut->modifiers}, {"key", entry.shortcut->key}};
            array.push_back(std::move(object));
        }
        root["shortcuts"] = std::move(array);
    }
    if (snippets) {
        OrderedJson array = OrderedJson::array();
        for (const auto& snippet : *snippets)
            array.push_back(snippet.toJson());
        root["snippets"] = std::move(array);
    }
    if (saveFolder)
        root["saveFolder"] = *saveFolder;

    requireFinite(root);
    json::WriteOptions options;
    options.pretty = true;
    options.sortedKeys = true;
    options.escapeSlashes = false;
    return json::write(root, options);
}

bool ConfigPack::accepts(std::string_view path)
{
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const auto extension = text::lowercased(name.substr(dot + 1));
    return extension == "quillmereconfig" || extension == "marlindconfig";
}

} // namespace quillmere
