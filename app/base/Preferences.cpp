#include "app/base/Preferences.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/PreferenceReading.h"
#include "app/base/StandardDefaults.h"
#include "core/history/ClipRules.h"
#include "platform/foundation/FolderBookmark.h"
#include "platform/foundation/Paths.h"

namespace quillmere {

namespace read = preference_reading;

Preferences& Preferences::shared()
{
    // Never released: controllers may still read it while the process ends.
    static Preferences* instance = new Preferences(standardUserDefaults(), Localization::shared());
    return *instance;
}

Preferences::Preferences(UserDefaults& defaults, Localization& localization, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , localization_(localization)
    , recordText_(read::valueBool(defaults_, "clip.text", true))
    , recordLinks_(read::valueBool(defaults_, "clip.links", true))
    , recordImages_(read::valueBool(defaults_, "clip.images", true))
    , recordFiles_(read::valueBool(defaults_, "clip.files", true))
    , recordRemote_(read::valueBool(defaults_, "clip.remote", false))
    , paused_(read::accessorBool(defaults_, "clip.paused"))
    , appRules_(readAppRules(defaults_))
    , retentionDays_(read::valueInt(defaults_, "clip.retentionDays", 90))
    , maxItems_(read::valueInt(defaults_, "clip.maxItems", 5000))
    , language_(QString::fromStdString(read::text(defaults_, "app.language", "")))
    , welcomed_(read::accessorBool(defaults_, "app.welcomed"))
    , snippetsEnabled_(read::accessorBool(defaults_, "snippets.enabled"))
    , snippets_(readSnippets(defaults_))
    , pasteStackReversed_(read::accessorBool(defaults_, "pasteStack.reversed"))
    , pasteDirectly_(read::valueBool(defaults_, "paste.direct", true))
    , historyStyle_(readHistoryStyle(defaults_))
    , peekOnCopy_(read::valueBool(defaults_, "history.peek", true))
    , peekSeconds_(read::valueReal(defaults_, "history.peekSeconds", 1.6))
    , openShelfOnHover_(read::valueBool(defaults_, "history.hoverOpen", true))
    , captureCopy_(read::valueBool(defaults_, "capture.copy", true))
    , captureSave_(read::valueBool(defaults_, "capture.save", false))
    , captureFolder_(readCaptureFolder(defaults_))
    , capturePreview_(read::valueBool(defaults_, "capture.preview", true))
    , captureToHistory_(read::valueBool(defaults_, "capture.history", true))
    , captureSound_(read::valueBool(defaults_, "capture.sound", true))
    , editorTool_(QString::fromStdString(read::text(defaults_, "editor.tool", "arrow")))
    , editorColor_(read::valueInt(defaults_, "editor.color", 0))
    , editorTextPoints_(read::accessorInt(defaults_, "editor.textPoints"))
    , editorSize_(QString::fromStdString(read::text(defaults_, "editor.size", "medium")))
    , captureDelay_(read::valueInt(defaults_, "capture.delay", 5))
    , captureOpenEditor_(read::accessorBool(defaults_, "capture.openEditor"))
    , cleanLinksOnCopy_(read::accessorBool(defaults_, "clip.cleanLinks"))
    , captureMagnifier_(read::valueBool(defaults_, "capture.magnifier", true))
    , backdrop_(readBackdrop(defaults_))
    , menuBarManagerEnabled_(read::accessorBool(defaults_, "menubar.enabled"))
    , menuBarAutoHideSeconds_(read::valueInt(defaults_, "menubar.autoHide", 10))
    , menuBarRevealOnHover_(read::accessorBool(defaults_, "menubar.hover"))
    , menuBarRevealOnChange_(read::accessorBool(defaults_, "menubar.onChange"))
    , menuBarAlwaysHidden_(read::accessorBool(defaults_, "menubar.always"))
    , menuBarHiddenPanel_(read::valueBool(defaults_, "menubar.panel", true))
    , menuBarRevealApps_(readStringList(defaults_, "menubar.revealApps"))
    , monitorEnabled_(read::accessorBool(defaults_, "monitor.enabled"))
    , monitorCPU_(read::valueBool(defaults_, "monitor.cpu", true))
    , monitorMemory_(read::valueBool(defaults_, "monitor.memory", true))
    , monitorNetwork_(read::valueBool(defaults_, "monitor.network", true))
    , monitorBattery_(read::accessorBool(defaults_, "monitor.battery"))
    , recordFPS_(read::valueInt(defaults_, "record.fps", 30))
    , recordShowClicks_(read::accessorBool(defaults_, "record.clicks"))
    , recordShowKeys_(read::accessorBool(defaults_, "record.keys"))
    , recordSystemAudio_(read::accessorBool(defaults_, "record.systemAudio"))
    , recordMicrophone_(read::accessorBool(defaults_, "record.microphone"))
    , recordCursor_(read::valueBool(defaults_, "record.cursor", true))
    , recordCountdown_(read::valueInt(defaults_, "record.countdown", 3))
    , lastArea_(readLastArea(defaults_))
    , autoRedact_(read::accessorBool(defaults_, "capture.autoRedact"))
    , backdropAlways_(read::accessorBool(defaults_, "capture.backdropAlways"))
    , watermarkPresets_(readWatermarkPresets(defaults_))
    , watermarkAlways_(read::accessorBool(defaults_, "watermark.always"))
    , watermarkAutoID_(readUuid(defaults_, "watermark.autoPreset"))
    , watermarkOnPins_(read::accessorBool(defaults_, "watermark.pins"))
    , watermarkName_(QString::fromStdString(read::text(defaults_, "watermark.name", "")))
{
}

template <class T, class Signal, class Write>
void Preferences::assign(T& field, const T& value, Signal signal, Write write)
{
    // Slots see the old value in the object and the new one in their argument.
    const T next = value;
    emit willChange();
    emit(this->*signal)(next);
    field = next;
    write();
}

void Preferences::setRecordText(bool value)
{
    assign(recordText_, value, &Preferences::recordTextChanged, [this] { writeBool("clip.text", recordText_); });
}

void Preferences::setRecordLinks(bool value)
{
    assign(recordLinks_, value, &Preferences::recordLinksChanged, [this] { writeBool("clip.links", recordLinks_); });
}

void Preferences::setRecordImages(bool value)
{
    assign(recordImages_, value, &Preferences::recordImagesChanged, [this] { writeBool("clip.images", recordImages_); });
}

void Preferences::setRecordFiles(bool value)
{
    assign(recordFiles_, value, &Preferences::recordFilesChanged, [this] { writeBool("clip.files", recordFiles_); });
}

void Preferences::setRecordRemote(bool value)
{
    assign(recordRemote_, value, &Preferences::recordRemoteChanged, [this] { writeBool("clip.remote", recordRemote_); });
}

void Preferences::setPaused(bool value)
{
    assign(paused_, value, &Preferences::pausedChanged, [this] { writeBool("clip.paused", paused_); });
}

void Preferences::setAppRules(const AppRules& value)
{
    assign(appRules_, value, &Preferences::appRulesChanged, [this] { writeAppRules("clip.appRules", appRules_); });
}

void Preferences::setRetentionDays(int value)
{
    assign(retentionDays_, value, &Preferences::retentionDaysChanged, [this] { writeInt("clip.retentionDays", retentionDays_); });
}

void Preferences::setMaxItems(int value)
{
    assign(maxItems_, value, &Preferences::maxItemsChanged, [this] { writeInt("clip.maxItems", maxItems_); });
}

void Preferences::setWelcomed(bool value)
{
    assign(welcomed_, value, &Preferences::welcomedChanged, [this] { writeBool("app.welcomed", welcomed_); });
}

void Preferences::setSnippetsEnabled(bool value)
{
    assign(snippetsEnabled_, value, &Preferences::snippetsEnabledChanged, [this] { writeBool("snippets.enabled", snippetsEnabled_); });
}

void Preferences::setSnippets(const Snippets& value)
{
    assign(snippets_, value, &Preferences::snippetsChanged, [this] { writeSnippets("snippets.list", snippets_); });
}

void Preferences::setPasteStackReversed(bool value)
{
    assign(pasteStackReversed_, value, &Preferences::pasteStackReversedChanged, [this] { writeBool("pasteStack.reversed", pasteStackReversed_); });
}

void Preferences::setPasteDirectly(bool value)
{
    assign(pasteDirectly_, value, &Preferences::pasteDirectlyChanged, [this] { writeBool("paste.direct", pasteDirectly_); });
}

void Preferences::setHistoryStyle(HistoryStyle value)
{
    assign(historyStyle_, value, &Preferences::historyStyleChanged, [this] { writeHistoryStyle("history.style", historyStyle_); });
}

void Preferences::setPeekOnCopy(bool value)
{
    assign(peekOnCopy_, value, &Preferences::peekOnCopyChanged, [this] { writeBool("history.peek", peekOnCopy_); });
}

void Preferences::setPeekSeconds(double value)
{
    assign(peekSeconds_, value, &Preferences::peekSecondsChanged, [this] { writeReal("history.peekSeconds", peekSeconds_); });
}

void Preferences::setOpenShelfOnHover(bool value)
{
    assign(openShelfOnHover_, value, &Preferences::openShelfOnHoverChanged, [this] { writeBool("history.hoverOpen", openShelfOnHover_); });
}

void Preferences::setCaptureCopy(bool value)
{
    assign(captureCopy_, value, &Preferences::captureCopyChanged, [this] { writeBool("capture.copy", captureCopy_); });
}

void Preferences::setCaptureSave(bool value)
{
    assign(captureSave_, value, &Preferences::captureSaveChanged, [this] { writeBool("capture.save", captureSave_); });
}

void Preferences::setCaptureFolder(const std::filesystem::path& value)
{
    assign(captureFolder_, value, &Preferences::captureFolderChanged, [this] { writeFolder("capture.folder", captureFolder_); });
}

void Preferences::setCapturePreview(bool value)
{
    assign(capturePreview_, value, &Preferences::capturePreviewChanged, [this] { writeBool("capture.preview", capturePreview_); });
}

void Preferences::setCaptureToHistory(bool value)
{
    assign(captureToHistory_, value, &Preferences::captureToHistoryChanged, [this] { writeBool("capture.history", captureToHistory_); });
}

void Preferences::setCaptureSound(bool value)
{
    assign(captureSound_, value, &Preferences::captureSoundChanged, [this] { writeBool("capture.sound", captureSound_); });
}

void Preferences::setEditorTool(const QString& value)
{
    assign(editorTool_, value, &Preferences::editorToolChanged, [this] { writeText("editor.tool", editorTool_); });
}

void Preferences::setEditorColor(int value)
{
    assign(editorColor_, value, &Preferences::editorColorChanged, [this] { writeInt("editor.color", editorColor_); });
}

void Preferences::setEditorTextPoints(int value)
{
    assign(editorTextPoints_, value, &Preferences::editorTextPointsChanged, [this] { writeInt("editor.textPoints", editorTextPoints_); });
}

void Preferences::setEditorSize(const QString& value)
{
    assign(editorSize_, value, &Preferences::editorSizeChanged, [this] { writeText("editor.size", editorSize_); });
}

void Preferences::setCaptureDelay(int value)
{
    assign(captureDelay_, value, &Preferences::captureDelayChanged, [this] { writeInt("capture.delay", captureDelay_); });
}

void Preferences::setCaptureOpenEditor(bool value)
{
    assign(captureOpenEditor_, value, &Preferences::captureOpenEditorChanged, [this] { writeBool("capture.openEditor", captureOpenEditor_); });
}

void Preferences::setCleanLinksOnCopy(bool value)
{
    assign(cleanLinksOnCopy_, value, &Preferences::cleanLinksOnCopyChanged, [this] { writeBool("clip.cleanLinks", cleanLinksOnCopy_); });
}

void Preferences::setCaptureMagnifier(bool value)
{
    assign(captureMagnifier_, value, &Preferences::captureMagnifierChanged, [this] { writeBool("capture.magnifier", captureMagnifier_); });
}

void Preferences::setBackdrop(const Backdrop& value)
{
    assign(backdrop_, value, &Preferences::backdropChanged, [this] { writeBackdrop("capture.backdrop", backdrop_); });
}

void Preferences::setMenuBarManagerEnabled(bool value)
{
    assign(menuBarManagerEnabled_, value, &Preferences::menuBarManagerEnabledChanged, [this] { writeBool("menubar.enabled", menuBarManagerEnabled_); });
}

void Preferences::setMenuBarAutoHideSeconds(int value)
{
    assign(menuBarAutoHideSeconds_, value, &Preferences::menuBarAutoHideSecondsChanged, [this] { writeInt("menubar.autoHide", menuBarAutoHideSeconds_); });
}

void Preferences::setMenuBarRevealOnHover(bool value)
{
    assign(menuBarRevealOnHover_, value, &Preferences::menuBarRevealOnHoverChanged, [this] { writeBool("menubar.hover", menuBarRevealOnHover_); });
}

void Preferences::setMenuBarRevealOnChange(bool value)
{
    assign(menuBarRevealOnChange_, value, &Preferences::menuBarRevealOnChangeChanged, [this] { writeBool("menubar.onChange", menuBarRevealOnChange_); });
}

void Preferences::setMenuBarAlwaysHidden(bool value)
{
    assign(menuBarAlwaysHidden_, value, &Preferences::menuBarAlwaysHiddenChanged, [this] { writeBool("menubar.always", menuBarAlwaysHidden_); });
}

void Preferences::setMenuBarHiddenPanel(bool value)
{
    assign(menuBarHiddenPanel_, value, &Preferences::menuBarHiddenPanelChanged, [this] { writeBool("menubar.panel", menuBarHiddenPanel_); });
}

void Preferences::setMenuBarRevealApps(const QStringList& value)
{
    assign(menuBarRevealApps_, value, &Preferences::menuBarRevealAppsChanged, [this] { writeStringList("menubar.revealApps", menuBarRevealApps_); });
}

void Preferences::setMonitorEnabled(bool value)
{
    assign(monitorEnabled_, value, &Preferences::monitorEnabledChanged, [this] { writeBool("monitor.enabled", monitorEnabled_); });
}

void Preferences::setMonitorCPU(bool value)
{
    assign(monitorCPU_, value, &Preferences::monitorCPUChanged, [this] { writeBool("monitor.cpu", monitorCPU_); });
}

void Preferences::setMonitorMemory(bool value)
{
    assign(monitorMemory_, value, &Preferences::monitorMemoryChanged, [this] { writeBool("monitor.memory", monitorMemory_); });
}

void Preferences::setMonitorNetwork(bool value)
{
    assign(monitorNetwork_, value, &Preferences::monitorNetworkChanged, [this] { writeBool("monitor.network", monitorNetwork_); });
}

void Preferences::setMonitorBattery(bool value)
{
    assign(monitorBattery_, value, &Preferences::monitorBatteryChanged, [this] { writeBool("monitor.battery", monitorBattery_); });
}

void Preferences::setRecordFPS(int value)
{
    assign(recordFPS_, value, &Preferences::recordFPSChanged, [this] { writeInt("record.fps", recordFPS_); });
}

void Preferences::setRecordShowClicks(bool value)
{
    assign(recordShowClicks_, value, &Preferences::recordShowClicksChanged, [this] { writeBool("record.clicks", recordShowClicks_); });
}

void Preferences::setRecordShowKeys(bool value)
{
    assign(recordShowKeys_, value, &Preferences::recordShowKeysChanged, [this] { writeBool("record.keys", recordShowKeys_); });
}

void Preferences::setRecordSystemAudio(bool value)
{
    assign(recordSystemAudio_, value, &Preferences::recordSystemAudioChanged, [this] { writeBool("record.systemAudio", recordSystemAudio_); });
}

void Preferences::setRecordMicrophone(bool value)
{
    assign(recordMicrophone_, value, &Preferences::recordMicrophoneChanged, [this] { writeBool("record.microphone", recordMicrophone_); });
}

void Preferences::setRecordCursor(bool value)
{
    assign(recordCursor_, value, &Preferences::recordCursorChanged, [this] { writeBool("record.cursor", recordCursor_); });
}

void Preferences::setRecordCountdown(int value)
{
    assign(recordCountdown_, value, &Preferences::recordCountdownChanged, [this] { writeInt("record.countdown", recordCountdown_); });
}

void Preferences::setLastArea(const std::optional<LastArea>& value)
{
    assign(lastArea_, value, &Preferences::lastAreaChanged, [this] { writeLastArea("capture.lastArea", lastArea_); });
}

void Preferences::setAutoRedact(bool value)
{
    assign(autoRedact_, value, &Preferences::autoRedactChanged, [this] { writeBool("capture.autoRedact", autoRedact_); });
}

void Preferences::setBackdropAlways(bool value)
{
    assign(backdropAlways_, value, &Preferences::backdropAlwaysChanged, [this] { writeBool("capture.backdropAlways", backdropAlways_); });
}

void Preferences::setWatermarkPresets(const WatermarkPresets& value)
{
    assign(watermarkPresets_, value, &Preferences::watermarkPresetsChanged, [this] { writeWatermarkPresets("watermark.presets", watermarkPresets_); });
}

void Preferences::setWatermarkAlways(bool value)
{
    assign(watermarkAlways_, value, &Preferences::watermarkAlwaysChanged, [this] { writeBool("watermark.always", watermarkAlways_); });
}

void Preferences::setWatermarkAutoID(const std::optional<Uuid>& value)
{
    assign(watermarkAutoID_, value, &Preferences::watermarkAutoIDChanged, [this] { writeUuid("watermark.autoPreset", watermarkAutoID_); });
}

void Preferences::setWatermarkOnPins(bool value)
{
    assign(watermarkOnPins_, value, &Preferences::watermarkOnPinsChanged, [this] { writeBool("watermark.pins", watermarkOnPins_); });
}

void Preferences::setWatermarkName(const QString& value)
{
    assign(watermarkName_, value, &Preferences::watermarkNameChanged, [this] { writeText("watermark.name", watermarkName_); });
}

void Preferences::setLanguage(const QString& value)
{
    const QString next = value;
    emit willChange();
    emit languageChanged(next);
    const bool changed = next != language_;
    language_ = next;
    const std::string code = next.toStdString();
    // A settings file written by hand can hold the language without the
    // list the desktop reads at start: choosing it again mends that.
    storeSystemLanguages(code);
    if (!changed)
        return;
    defaults_.setString("app.language", code);
    localization_.setCurrentLanguage(code);
    localization_.postChanged();
}

void Preferences::storeSystemLanguages(const std::string& code)
{
    const auto stored = defaults_.stringArrayForKey("AppleLanguages");
    if (code.empty()) {
        if (defaults_.object("AppleLanguages"))
            defaults_.remove("AppleLanguages");
    } else if (!stored || stored->size() != 1 || stored->front() != code) {
        defaults_.set("AppleLanguages", PropertyValue(PropertyValue::Array{PropertyValue(code)}));
    }
}

// Reading

Preferences::AppRules Preferences::readAppRules(const UserDefaults& defaults)
{
    if (const auto stored = defaults.dictionaryForKey("clip.appRules")) {
        const bool allTexts = std::all_of(stored->begin(), stored->end(),
            [](const auto& entry) { return entry.second.template is<std::string>(); });
        if (allTexts) {
            AppRules rules;
            for (const auto& [app, rule] : *stored) {
                if (const auto known = appRuleFromRawValue(*rule.get<std::string>()))
                    rules.emplace(app, *known);
            }
            return rules;
        }
    }
    AppRules presets;
    for (const auto app : ClipRules::presetSkips)
        presets.emplace(std::string(app), AppRule::skip);
    return presets;
}

Preferences::Snippets Preferences::readSnippets(const UserDefaults& defaults)
{
    if (const auto data = read::data(defaults, "snippets.list")) {
        try {
            return Snippet::decodeList(*data);
        } catch (const std::exception&) {
            // Undecodable: the examples stand in; the stored data stays.
        }
    }
    return Snippet::examples();
}

Preferences::HistoryStyle Preferences::readHistoryStyle(const UserDefaults& defaults)
{
    return defaults.stringForKey("history.style") == "window" ? HistoryStyle::window : HistoryStyle::shelf;
}

std::filesystem::path Preferences::readCaptureFolder(UserDefaults& defaults)
{
    if (const auto bookmark = defaults.dataForKey("capture.folderBookmark")) {
        if (const auto resolved = folder_bookmark::resolve(*bookmark)) {
            if (resolved->stale) {
                if (auto renewed = folder_bookmark::create(resolved->folder))
                    defaults.set("capture.folderBookmark", PropertyValue(std::move(*renewed)));
            }
            return resolved->folder;
        }
    }
    if (const auto path = defaults.stringForKey("capture.folder"); path && !path->empty())
        return std::filesystem::path(*path);
    return paths::desktop().value_or(std::filesystem::path());
}

Backdrop Preferences::readBackdrop(const UserDefaults& defaults)
{
    if (const auto data = read::data(defaults, "capture.backdrop")) {
        if (auto backdrop = Backdrop::decoded(*data))
            return *backdrop;
    }
    return Backdrop::standard;
}

QStringList Preferences::readStringList(const UserDefaults& defaults, const char* key)
{
    QStringList list;
    for (const auto& text : defaults.stringArrayForKey(key).value_or(std::vector<std::string>{}))
        list.append(QString::fromStdString(text));
    return list;
}

std::optional<LastArea> Preferences::readLastArea(const UserDefaults& defaults)
{
    if (const auto data = read::data(defaults, "capture.lastArea"))
        return LastArea::decoded(*data);
    return std::nullopt;
}

WatermarkPresets Preferences::readWatermarkPresets(const UserDefaults& defaults) const
{
    return WatermarkPresets::decode(read::data(defaults, "watermark.presets"), [this] { return factoryWatermarks(); });
}

std::optional<Uuid> Preferences::readUuid(const UserDefaults& defaults, const char* key)
{
    const auto text = defaults.stringForKey(key);
    return text ? Uuid::parse(*text) : std::nullopt;
}

// Writing

void Preferences::writeBool(const char* key, bool value)
{
    defaults_.setBool(key, value);
}

void Preferences::writeInt(const char* key, int value)
{
    defaults_.setInteger(key, value);
}

void Preferences::writeReal(const char* key, double value)
{
    defaults_.setDouble(key, value);
}

void Preferences::writeText(const char* key, const QString& value)
{
    defaults_.setString(key, value.toStdString());
}

void Preferences::writeStringList(const char* key, const QStringList& value)
{
    PropertyValue::Array texts;
    for (const auto& text : value)
        texts.emplace_back(text.toStdString());
    defaults_.set(key, PropertyValue(std::move(texts)));
}

void Preferences::writeAppRules(const char* key, const AppRules& value)
{
    PropertyValue::Dictionary rules;
    for (const auto& [app, rule] : value)
        rules.emplace(app, PropertyValue(std::string(quillmere::rawValue(rule))));
    defaults_.set(key, PropertyValue(std::move(rules)));
}

void Preferences::writeHistoryStyle(const char* key, HistoryStyle value)
{
    defaults_.setString(key, std::string(rawValue(value)));
}

void Preferences::writeFolder(const char* key, const std::filesystem::path& value)
{
    defaults_.setString(key, value.string());
}

void Preferences::writeJson(const char* key, const std::optional<std::string>& json)
{
    if (json)
        defaults_.set(key, PropertyValue(PropertyData(json->begin(), json->end())));
    else
        defaults_.remove(key);
}

void Preferences::writeSnippets(const char* key, const Snippets& value)
{
    std::optional<std::string> json;
    try {
        json = Snippet::encodeList(value);
    } catch (const std::exception&) {
        // An encoding failure removes the key, so the default applies next time.
    }
    writeJson(key, json);
}

void Preferences::writeBackdrop(const char* key, const Backdrop& value)
{
    std::optional<std::string> json;
    try {
        json = value.encoded();
    } catch (const std::exception&) {
    }
    writeJson(key, json);
}

void Preferences::writeLastArea(const char* key, const std::optional<LastArea>& value)
{
    std::optional<std::string> json;
    try {
        if (value)
            json = value->encoded();
    } catch (const std::exception&) {
    }
    writeJson(key, json);
}

void Preferences::writeWatermarkPresets(const char* key, const WatermarkPresets& value)
{
    std::optional<std::string> json;
    try {
        json = value.encoded();
    } catch (const std::exception&) {
    }
    writeJson(key, json);
}

void Preferences::writeUuid(const char* key, const std::optional<Uuid>& value)
{
    if (value)
        defaults_.setString(key, value->string());
    else
        defaults_.remove(key);
}

// Derived values and the rest

std::string_view Preferences::rawValue(HistoryStyle style)
{
    return style == HistoryStyle::window ? "window" : "shelf";
}

std::optional<Preferences::HistoryStyle> Preferences::historyStyleFromRawValue(std::string_view raw)
{
    if (raw == "shelf")
        return HistoryStyle::shelf;
    if (raw == "window")
        return HistoryStyle::window;
    return std::nullopt;
}

QString Preferences::title(HistoryStyle style)
{
    return style == HistoryStyle::window ? L("List window") : L("Shelf at the top of the screen");
}

WatermarkPresets Preferences::factoryWatermarks() const
{
    const auto local = [this](const char* english) {
        return localization_.bundle(localization_.currentLanguage())->lookup(english);
    };
    return WatermarkPresets::factory(local("Signature"), local("Internal only"), local("For internal use only"));
}

void Preferences::chooseCaptureFolder(const std::filesystem::path& folder)
{
    if (auto bookmark = folder_bookmark::create(folder))
        defaults_.set("capture.folderBookmark", PropertyValue(std::move(*bookmark)));
    else
        defaults_.remove("capture.folderBookmark");
    setCaptureFolder(folder);
}

std::optional<double> Preferences::retentionInterval() const
{
    if (retentionDays_ < 1)
        return std::nullopt;
    return retentionDays_ * 86400.0;
}

std::optional<Watermark> Preferences::autoWatermark() const
{
    if (!watermarkAlways_)
        return std::nullopt;
    if (auto preset = watermarkPresets_.preset(watermarkAutoID_))
        return preset;
    return watermarkPresets_.selected();
}

QString Preferences::watermarkUserName() const
{
    const QString name = watermarkName_.trimmed();
    return name.isEmpty() ? QString::fromStdString(paths::userFullName()) : name;
}

} // namespace quillmere
