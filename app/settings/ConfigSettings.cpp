#include "app/settings/ConfigSettings.h"

#include "app/base/Preferences.h"
#include "core/settingsfile/ConfigPack.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace quillmere::ConfigSettings {

namespace {

template <class T>
struct Binding {
    T (Preferences::*get)() const;
    void (Preferences::*set)(T);
};

template <class T>
struct RefBinding {
    const T& (Preferences::*get)() const;
    void (Preferences::*set)(const T&);
};

const std::map<std::string, Binding<bool>>& bools()
{
    using P = Preferences;
    static const std::map<std::string, Binding<bool>> table = {
        {"watermark.always", {&P::watermarkAlways, &P::setWatermarkAlways}},
        {"watermark.pins", {&P::watermarkOnPins, &P::setWatermarkOnPins}},
        {"capture.autoRedact", {&P::autoRedact, &P::setAutoRedact}},
        {"capture.backdropAlways", {&P::backdropAlways, &P::setBackdropAlways}},
        {"capture.save", {&P::captureSave, &P::setCaptureSave}},
        {"capture.copy", {&P::captureCopy, &P::setCaptureCopy}},
        {"capture.preview", {&P::capturePreview, &P::setCapturePreview}},
        {"capture.openEditor", {&P::captureOpenEditor, &P::setCaptureOpenEditor}},
        {"capture.history", {&P::captureToHistory, &P::setCaptureToHistory}},
        {"capture.sound", {&P::captureSound, &P::setCaptureSound}},
        {"capture.magnifier", {&P::captureMagnifier, &P::setCaptureMagnifier}},
        {"record.cursor", {&P::recordCursor, &P::setRecordCursor}},
        {"record.clicks", {&P::recordShowClicks, &P::setRecordShowClicks}},
        {"record.keys", {&P::recordShowKeys, &P::setRecordShowKeys}},
        {"record.systemAudio", {&P::recordSystemAudio, &P::setRecordSystemAudio}},
        {"record.microphone", {&P::recordMicrophone, &P::setRecordMicrophone}},
        {"clip.text", {&P::recordText, &P::setRecordText}},
        {"clip.links", {&P::recordLinks, &P::setRecordLinks}},
        {"clip.images", {&P::recordImages, &P::setRecordImages}},
        {"clip.files", {&P::recordFiles, &P::setRecordFiles}},
        {"clip.remote", {&P::recordRemote, &P::setRecordRemote}},
        {"clip.cleanLinks", {&P::cleanLinksOnCopy, &P::setCleanLinksOnCopy}},
        {"paste.direct", {&P::pasteDirectly, &P::setPasteDirectly}},
        {"history.peek", {&P::peekOnCopy, &P::setPeekOnCopy}},
        {"history.hoverOpen", {&P::openShelfOnHover, &P::setOpenShelfOnHover}},
        {"pasteStack.reversed", {&P::pasteStackReversed, &P::setPasteStackReversed}},
        {"snippets.enabled", {&P::snippetsEnabled, &P::setSnippetsEnabled}},
        {"menubar.enabled", {&P::menuBarManagerEnabled, &P::setMenuBarManagerEnabled}},
        {"menubar.hover", {&P::menuBarRevealOnHover, &P::setMenuBarRevealOnHover}},
        {"menubar.onChange", {&P::menuBarRevealOnChange, &P::setMenuBarRevealOnChange}},
        {"menubar.always", {&P::menuBarAlwaysHidden, &P::setMenuBarAlwaysHidden}},
        {"menubar.panel", {&P::menuBarHiddenPanel, &P::setMenuBarHiddenPanel}},
        {"monitor.enabled", {&P::monitorEnabled, &P::setMonitorEnabled}},
        {"monitor.cpu", {&P::monitorCPU, &P::setMonitorCPU}},
        {"monitor.memory", {&P::monitorMemory, &P::setMonitorMemory}},
        {"monitor.network", {&P::monitorNetwork, &P::setMonitorNetwork}},
        {"monitor.battery", {&P::monitorBattery, &P::setMonitorBattery}},
    };
    return table;
}

const std::map<std::string, Binding<int>>& ints()
{
    using P = Preferences;
    static const std::map<std::string, Binding<int>> table = {
        {"editor.color", {&P::editorColor, &P::setEditorColor}},
        {"capture.delay", {&P::captureDelay, &P::setCaptureDelay}},
        {"record.fps", {&P::recordFPS, &P::setRecordFPS}},
        {"record.countdown", {&P::recordCountdown, &P::setRecordCountdown}},
        {"clip.retentionDays", {&P::retentionDays, &P::setRetentionDays}},
        {"clip.maxItems", {&P::maxItems, &P::setMaxItems}},
        {"menubar.autoHide", {&P::menuBarAutoHideSeconds, &P::setMenuBarAutoHideSeconds}},
    };
    return table;
}

const std::map<std::string, RefBinding<QString>>& words()
{
    using P = Preferences;
    static const std::map<std::string, RefBinding<QString>> table = {
        {"editor.tool", {&P::editorTool, &P::setEditorTool}},
        {"editor.size", {&P::editorSize, &P::setEditorSize}},
    };
    return table;
}

const std::set<std::string>& others()
{
    static const std::set<std::string> keys = {"history.style", "history.peekSeconds", "clip.appRules", "menubar.revealApps"};
    return keys;
}

// Toward zero; nothing for a number no int holds.
std::optional<int> integer(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double whole = std::trunc(number);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

} // namespace

Values readAsStored(const Preferences& preferences)
{
    Values values;
    for (const auto& [key, binding] : bools())
        values.emplace(key, ConfigValue::boolean((preferences.*binding.get)()));
    for (const auto& [key, binding] : ints())
        values.emplace(key, ConfigValue::number(static_cast<double>((preferences.*binding.get)())));
    for (const auto& [key, binding] : words())
        values.emplace(key, ConfigValue::text((preferences.*binding.get)().toStdString()));
    values.emplace("history.style",
                   ConfigValue::text(preferences.historyStyle() == Preferences::HistoryStyle::window ? "window" : "shelf"));
    values.emplace("history.peekSeconds", ConfigValue::number(preferences.peekSeconds()));
    ConfigValue::Map rules;
    for (const auto& [identifier, rule] : preferences.appRules())
        rules.emplace(identifier, std::string(rawValue(rule)));
    values.emplace("clip.appRules", ConfigValue::map(std::move(rules)));
    ConfigValue::List apps;
    for (const QString& app : preferences.menuBarRevealApps())
        apps.push_back(app.toStdString());
    values.emplace("menubar.revealApps", ConfigValue::list(std::move(apps)));
    return values;
}

Values read(const Preferences& preferences)
{
    Values accepted;
    for (const auto& [key, value] : readAsStored(preferences)) {
        const auto rule = ConfigPack::rulesByKey().find(key);
        if (rule == ConfigPack::rulesByKey().end())
            continue;
        if (auto kept = rule->second.accept(value))
            accepted.emplace(key, std::move(*kept));
    }
    return accepted;
}

void write(const Values& values, Preferences& preferences)
{
    for (const auto& [key, value] : values) {
        if (const auto found = bools().find(key); found != bools().end()) {
            if (const auto flag = value.asBool(); flag && *flag != (preferences.*found->second.get)())
                (preferences.*found->second.set)(*flag);
        } else if (const auto found = ints().find(key); found != ints().end()) {
            const auto number = value.asNumber();
            const auto whole = number ? integer(*number) : std::nullopt;
            if (whole && *whole != (preferences.*found->second.get)())
                (preferences.*found->second.set)(*whole);
        } else if (const auto found = words().find(key); found != words().end()) {
            const auto text = value.asText();
            if (text && QString::fromStdString(*text) != (preferences.*found->second.get)())
                (preferences.*found->second.set)(QString::fromStdString(*text));
        }
    }

    const auto given = [&](const char* key) -> const ConfigValue* {
        const auto found = values.find(key);
        return found != values.end() ? &found->second : nullptr;
    };
    if (const auto* style = given("history.style")) {
        const auto word = style->asText();
        const auto chosen = word ? Preferences::historyStyleFromRawValue(*word) : std::nullopt;
        if (chosen && *chosen != preferences.historyStyle())
            preferences.setHistoryStyle(*chosen);
    }
    if (const auto* seconds = given("history.peekSeconds")) {
        if (const auto number = seconds->asNumber(); number && std::isfinite(*number) && *number != preferences.peekSeconds())
            preferences.setPeekSeconds(*number);
    }
    if (const auto* rules = given("clip.appRules")) {
        if (const auto map = rules->asMap()) {
            Preferences::AppRules parsed;
            for (const auto& [identifier, word] : *map) {
                if (const auto rule = appRuleFromRawValue(word))
                    parsed.emplace(identifier, *rule);
            }
            if (parsed != preferences.appRules())
                preferences.setAppRules(parsed);
        }
    }
    if (const auto* apps = given("menubar.revealApps")) {
        if (const auto list = apps->asList()) {
            QStringList parsed;
            for (const auto& app : *list)
                parsed << QString::fromStdString(app);
            if (parsed != preferences.menuBarRevealApps())
                preferences.setMenuBarRevealApps(parsed);
        }
    }
}

std::vector<std::string> unmapped()
{
    std::vector<std::string> keys;
    for (const auto& setting : ConfigPack::settingsRules()) {
        const auto& key = setting.key;
        if (!bools().count(key) && !ints().count(key) && !words().count(key) && !others().count(key))
            keys.push_back(key);
    }
    return keys;
}

} // namespace quillmere::ConfigSettings
