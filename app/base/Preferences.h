#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/LastArea.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkPresets.h"
#include "core/history/AppRule.h"
#include "core/history/Snippet.h"
#include "core/support/Uuid.h"
#include "platform/foundation/UserDefaults.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class Localization;

// The user's settings. Every property is read once from its key when the
// object is made and written back at every assignment. An assignment emits
// willChange(), then the property's own signal with the new value, then
// stores and writes it; a slot that needs the settled state of the whole
// object reads it on the next turn of the event loop.
class Preferences : public QObject {
    Q_OBJECT

public:
    enum class HistoryStyle { shelf, window };
    using AppRules = std::map<std::string, AppRule>;
    using Snippets = std::vector<Snippet>;

    // The application's instance over its standard defaults, made on first use.
    static Preferences& shared();

    // An instance over any domain, for tests and tools.
    Preferences(UserDefaults& defaults, Localization& localization, QObject* parent = nullptr);

    static constexpr std::array<HistoryStyle, 2> allHistoryStyles{HistoryStyle::shelf, HistoryStyle::window};
    static std::string_view rawValue(HistoryStyle style);
    static std::optional<HistoryStyle> historyStyleFromRawValue(std::string_view raw);
    static QString title(HistoryStyle style);

    // The two ready-made watermark presets, named in the current language.
    WatermarkPresets factoryWatermarks() const;

    // The domain the settings are stored in.
    UserDefaults& defaults() const { return defaults_; }

    // Remembers a folder the user picked, with a bookmark that finds it again.
    void chooseCaptureFolder(const std::filesystem::path& folder);

    // Seconds clips are kept; none keeps them for ever.
    std::optional<double> retentionInterval() const;
    // The watermark for every screenshot, or none.
    std::optional<Watermark> autoWatermark() const;
    // The name written into watermarks.
    QString watermarkUserName() const;

    bool recordText() const { return recordText_; }
    void setRecordText(bool value);
    bool recordLinks() const { return recordLinks_; }
    void setRecordLinks(bool value);
    bool recordImages() const { return recordImages_; }
    void setRecordImages(bool value);
    bool recordFiles() const { return recordFiles_; }
    void setRecordFiles(bool value);
    bool recordRemote() const { return recordRemote_; }
    void setRecordRemote(bool value);
    bool paused() const { return paused_; }
    void setPaused(bool value);
    const AppRules& appRules() const { return appRules_; }
    void setAppRules(const AppRules& value);
    int retentionDays() const { return retentionDays_; }
    void setRetentionDays(int value);
    int maxItems() const { return maxItems_; }
    void setMaxItems(int value);
    const QString& language() const { return language_; }
    void setLanguage(const QString& value);
    bool welcomed() const { return welcomed_; }
    void setWelcomed(bool value);
    bool snippetsEnabled() const { return snippetsEnabled_; }
    void setSnippetsEnabled(bool value);
    const Snippets& snippets() const { return snippets_; }
    void setSnippets(const Snippets& value);
    bool pasteStackReversed() const { return pasteStackReversed_; }
    void setPasteStackReversed(bool value);
    bool pasteDirectly() const { return pasteDirectly_; }
    void setPasteDirectly(bool value);
    HistoryStyle historyStyle() const { return historyStyle_; }
    void setHistoryStyle(HistoryStyle value);
    bool peekOnCopy() const { return peekOnCopy_; }
    void setPeekOnCopy(bool value);
    double peekSeconds() const { return peekSeconds_; }
    void setPeekSeconds(double value);
    bool openShelfOnHover() const { return openShelfOnHover_; }
    void setOpenShelfOnHover(bool value);
    bool captureCopy() const { return captureCopy_; }
    void setCaptureCopy(bool value);
    bool captureSave() const { return captureSave_; }
    void setCaptureSave(bool value);
    const std::filesystem::path& captureFolder() const { return captureFolder_; }
    void setCaptureFolder(const std::filesystem::path& value);
    bool capturePreview() const { return capturePreview_; }
    void setCapturePreview(bool value);
    bool captureToHistory() const { return captureToHistory_; }
    void setCaptureToHistory(bool value);
    bool captureSound() const { return captureSound_; }
    void setCaptureSound(bool value);
    const QString& editorTool() const { return editorTool_; }
    void setEditorTool(const QString& value);
    int editorColor() const { return editorColor_; }
    void setEditorColor(int value);
    int editorTextPoints() const { return editorTextPoints_; }
    void setEditorTextPoints(int value);
    const QString& editorSize() const { return editorSize_; }
    void setEditorSize(const QString& value);
    int captureDelay() const { return captureDelay_; }
    void setCaptureDelay(int value);
    bool captureOpenEditor() const { return captureOpenEditor_; }
    void setCaptureOpenEditor(bool value);
    bool cleanLinksOnCopy() const { return cleanLinksOnCopy_; }
    void setCleanLinksOnCopy(bool value);
    bool captureMagnifier() const { return captureMagnifier_; }
    void setCaptureMagnifier(bool value);
    const Backdrop& backdrop() const { return backdrop_; }
    void setBackdrop(const Backdrop& value);
    bool menuBarManagerEnabled() const { return menuBarManagerEnabled_; }
    void setMenuBarManagerEnabled(bool value);
    int menuBarAutoHideSeconds() const { return menuBarAutoHideSeconds_; }
    void setMenuBarAutoHideSeconds(int value);
    bool menuBarRevealOnHover() const { return menuBarRevealOnHover_; }
    void setMenuBarRevealOnHover(bool value);
    bool menuBarRevealOnChange() const { return menuBarRevealOnChange_; }
    void setMenuBarRevealOnChange(bool value);
    bool menuBarAlwaysHidden() const { return menuBarAlwaysHidden_; }
    void setMenuBarAlwaysHidden(bool value);
    bool menuBarHiddenPanel() const { return menuBarHiddenPanel_; }
    void setMenuBarHiddenPanel(bool value);
    const QStringList& menuBarRevealApps() const { return menuBarRevealApps_; }
    void setMenuBarRevealApps(const QStringList& value);
    bool monitorEnabled() const { return monitorEnabled_; }
    void setMonitorEnabled(bool value);
    bool monitorCPU() const { return monitorCPU_; }
    void setMonitorCPU(bool value);
    bool monitorMemory() const { return monitorMemory_; }
    void setMonitorMemory(bool value);
    bool monitorNetwork() const { return monitorNetwork_; }
    void setMonitorNetwork(bool value);
    bool monitorBattery() const { return monitorBattery_; }
    void setMonitorBattery(bool value);
    int recordFPS() const { return recordFPS_; }
    void setRecordFPS(int value);
    bool recordShowClicks() const { return recordShowClicks_; }
    void setRecordShowClicks(bool value);
    bool recordShowKeys() const { return recordShowKeys_; }
    void setRecordShowKeys(bool value);
    bool recordSystemAudio() const { return recordSystemAudio_; }
    void setRecordSystemAudio(bool value);
    bool recordMicrophone() const { return recordMicrophone_; }
    void setRecordMicrophone(bool value);
    bool recordCursor() const { return recordCursor_; }
    void setRecordCursor(bool value);
    int recordCountdown() const { return recordCountdown_; }
    void setRecordCountdown(int value);
    const std::optional<LastArea>& lastArea() const { return lastArea_; }
    void setLastArea(const std::optional<LastArea>& value);
    bool autoRedact() const { return autoRedact_; }
    void setAutoRedact(bool value);
    bool backdropAlways() const { return backdropAlways_; }
    void setBackdropAlways(bool value);
    const WatermarkPresets& watermarkPresets() const { return watermarkPresets_; }
    void setWatermarkPresets(const WatermarkPresets& value);
    bool watermarkAlways() const { return watermarkAlways_; }
    void setWatermarkAlways(bool value);
    const std::optional<Uuid>& watermarkAutoID() const { return watermarkAutoID_; }
    void setWatermarkAutoID(const std::optional<Uuid>& value);
    bool watermarkOnPins() const { return watermarkOnPins_; }
    void setWatermarkOnPins(bool value);
    const QString& watermarkName() const { return watermarkName_; }
    void setWatermarkName(const QString& value);

signals:
    void willChange();
    void recordTextChanged(bool value);
    void recordLinksChanged(bool value);
    void recordImagesChanged(bool value);
    void recordFilesChanged(bool value);
    void recordRemoteChanged(bool value);
    void pausedChanged(bool value);
    void appRulesChanged(const AppRules& value);
    void retentionDaysChanged(int value);
    void maxItemsChanged(int value);
    void languageChanged(const QString& value);
    void welcomedChanged(bool value);
    void snippetsEnabledChanged(bool value);
    void snippetsChanged(const Snippets& value);
    void pasteStackReversedChanged(bool value);
    void pasteDirectlyChanged(bool value);
    void historyStyleChanged(HistoryStyle value);
    void peekOnCopyChanged(bool value);
    void peekSecondsChanged(double value);
    void openShelfOnHoverChanged(bool value);
    void captureCopyChanged(bool value);
    void captureSaveChanged(bool value);
    void captureFolderChanged(const std::filesystem::path& value);
    void capturePreviewChanged(bool value);
    void captureToHistoryChanged(bool value);
    void captureSoundChanged(bool value);
    void editorToolChanged(const QString& value);
    void editorColorChanged(int value);
    void editorTextPointsChanged(int value);
    void editorSizeChanged(const QString& value);
    void captureDelayChanged(int value);
    void captureOpenEditorChanged(bool value);
    void cleanLinksOnCopyChanged(bool value);
    void captureMagnifierChanged(bool value);
    void backdropChanged(const Backdrop& value);
    void menuBarManagerEnabledChanged(bool value);
    void menuBarAutoHideSecondsChanged(int value);
    void menuBarRevealOnHoverChanged(bool value);
    void menuBarRevealOnChangeChanged(bool value);
    void menuBarAlwaysHiddenChanged(bool value);
    void menuBarHiddenPanelChanged(bool value);
    void menuBarRevealAppsChanged(const QStringList& value);
    void monitorEnabledChanged(bool value);
    void monitorCPUChanged(bool value);
    void monitorMemoryChanged(bool value);
    void monitorNetworkChanged(bool value);
    void monitorBatteryChanged(bool value);
    void recordFPSChanged(int value);
    void recordShowClicksChanged(bool value);
    void recordShowKeysChanged(bool value);
    void recordSystemAudioChanged(bool value);
    void recordMicrophoneChanged(bool value);
    void recordCursorChanged(bool value);
    void recordCountdownChanged(int value);
    void lastAreaChanged(const std::optional<LastArea>& value);
    void autoRedactChanged(bool value);
    void backdropAlwaysChanged(bool value);
    void watermarkPresetsChanged(const WatermarkPresets& value);
    void watermarkAlwaysChanged(bool value);
    void watermarkAutoIDChanged(const std::optional<Uuid>& value);
    void watermarkOnPinsChanged(bool value);
    void watermarkNameChanged(const QString& value);

private:
    void storeSystemLanguages(const std::string& code);
    template <class T, class Signal, class Write>
    void assign(T& field, const T& value, Signal signal, Write write);

    void writeBool(const char* key, bool value);
    void writeInt(const char* key, int value);
    void writeReal(const char* key, double value);
    void writeText(const char* key, const QString& value);
    void writeStringList(const char* key, const QStringList& value);
    void writeAppRules(const char* key, const AppRules& value);
    void writeHistoryStyle(const char* key, HistoryStyle value);
    void writeFolder(const char* key, const std::filesystem::path& value);
    void writeSnippets(const char* key, const Snippets& value);
    void writeBackdrop(const char* key, const Backdrop& value);
    void writeLastArea(const char* key, const std::optional<LastArea>& value);
    void writeWatermarkPresets(const char* key, const WatermarkPresets& value);
    void writeUuid(const char* key, const std::optional<Uuid>& value);
    void writeJson(const char* key, const std::optional<std::string>& json);

    static AppRules readAppRules(const UserDefaults& defaults);
    static Snippets readSnippets(const UserDefaults& defaults);
    static HistoryStyle readHistoryStyle(const UserDefaults& defaults);
    static std::filesystem::path readCaptureFolder(UserDefaults& defaults);
    static Backdrop readBackdrop(const UserDefaults& defaults);
    static QStringList readStringList(const UserDefaults& defaults, const char* key);
    static std::optional<LastArea> readLastArea(const UserDefaults& defaults);
    WatermarkPresets readWatermarkPresets(const UserDefaults& defaults) const;
    static std::optional<Uuid> readUuid(const UserDefaults& defaults, const char* key);

    UserDefaults& defaults_;
    Localization& localization_;
    bool recordText_;
    bool recordLinks_;
    bool recordImages_;
    bool recordFiles_;
    bool recordRemote_;
    bool paused_;
    AppRules appRules_;
    int retentionDays_;
    int maxItems_;
    QString language_;
    bool welcomed_;
    bool snippetsEnabled_;
    Snippets snippets_;
    bool pasteStackReversed_;
    bool pasteDirectly_;
    HistoryStyle historyStyle_;
    bool peekOnCopy_;
    double peekSeconds_;
    bool openShelfOnHover_;
    bool captureCopy_;
    bool captureSave_;
    std::filesystem::path captureFolder_;
    bool capturePreview_;
    bool captureToHistory_;
    bool captureSound_;
    QString editorTool_;
    int editorColor_;
    int editorTextPoints_;
    QString editorSize_;
    int captureDelay_;
    bool captureOpenEditor_;
    bool cleanLinksOnCopy_;
    bool captureMagnifier_;
    Backdrop backdrop_;
    bool menuBarManagerEnabled_;
    int menuBarAutoHideSeconds_;
    bool menuBarRevealOnHover_;
    bool menuBarRevealOnChange_;
    bool menuBarAlwaysHidden_;
    bool menuBarHiddenPanel_;
    QStringList menuBarRevealApps_;
    bool monitorEnabled_;
    bool monitorCPU_;
    bool monitorMemory_;
    bool monitorNetwork_;
    bool monitorBattery_;
    int recordFPS_;
    bool recordShowClicks_;
    bool recordShowKeys_;
    bool recordSystemAudio_;
    bool recordMicrophone_;
    bool recordCursor_;
    int recordCountdown_;
    std::optional<LastArea> lastArea_;
    bool autoRedact_;
    bool backdropAlways_;
    WatermarkPresets watermarkPresets_;
    bool watermarkAlways_;
    std::optional<Uuid> watermarkAutoID_;
    bool watermarkOnPins_;
    QString watermarkName_;
};

} // namespace quillmere
