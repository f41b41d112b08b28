#pragma once

#include "app/base/ShortcutAction.h"
#include "app/settings/FolderStatus.h"
#include "core/settingsfile/ConfigImport.h"
#include "core/settingsfile/ConfigPack.h"
#include "platform/foundation/PropertyValue.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere {

class Preferences;
class ShortcutCenter;
class UserDefaults;

// The one controller of settings files: export, open and plan, the backup
// before an import, applying it, and undoing the last import. Main thread
// only; panels and alerts run modally.
class ConfigPacks : public QObject {
    Q_OBJECT

public:
    // How a snapshot reads the carried preferences.
    enum class Settings {
        ruled,    // through the rules, as a file carries them
        asStored, // exactly as stored: backups and undo
    };

    // Over the shared preferences and the standard defaults, made on first use.
    static ConfigPacks& shared();

    // Over any settings object and the defaults domain it stores into.
    ConfigPacks(Preferences& preferences, UserDefaults& defaults, QObject* parent = nullptr);
    ~ConfigPacks() override;

    // The hot-key registry to renew after an import; held weakly.
    void setShortcuts(ShortcutCenter* center);

    // The name of the import that can be undone, or none.
    const std::optional<QString>& undoName() const { return undoName_; }

    ConfigPack snapshot(bool logos, Settings reading = Settings::ruled) const;

    void showExport();
    // Called by the export window: true when a file was written.
    bool exportPack(const std::set<ConfigGroup>& groups, const ConfigPack::Info& info);
    // Lets the user pick a settings file, then opens it.
    void chooseAndImport();
    // Reads a settings file and shows the import window, or an alert.
    void open(const std::filesystem::path& file);
    // Asks, then restores the setup saved before the last import.
    void undo();

    FolderStatus folderStatus(const std::optional<std::string>& saveFolder) const;

    static QString message(const ConfigPackError& error);
    // The stored logo file made of a picture from a file, or none.
    static std::optional<std::string> storeLogo(const Bytes& data);

    // The export or import window last opened, while it exists.
    QWidget* window() const { return window_; }
    // The "Backups" folder of the data folder.
    static std::filesystem::path backupsFolder();
    // For tests: the time backups are named after.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

signals:
    void undoNameChanged();
    // Once after every import or undo that was applied.
    void changed();

private:
    void show(const char* titleKey, QWidget* view);
    void closeWindow();
    void apply(const ConfigImport& plan, const QString& name);
    bool backUp(const QString& name);
    void prune(const std::string& recorded) const;
    std::vector<ShortcutAction> write(const ConfigImport& plan, const std::optional<PropertyData>& folderBookmark);
    void writeWatermarks(const ConfigImport& plan);
    std::vector<ShortcutAction> writeShortcuts(const ConfigImport& plan);
    void applyFolder(const std::optional<std::string>& saveFolder, const std::optional<PropertyData>& bookmark);
    void setUndoName(std::optional<QString> name);

    Preferences& preferences_;
    UserDefaults& defaults_;
    QPointer<ShortcutCenter> shortcuts_;
    std::optional<QString> undoName_;
    QPointer<QWidget> window_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace quillmere
