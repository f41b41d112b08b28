#include "app/settings/ConfigPacks.h"

#include "app/base/Alert.h"
#include "app/base/AppPaths.h"
#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/Shortcut.h"
#include "app/base/ShortcutCenter.h"
#include "app/base/StandardDefaults.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/settings/ConfigExportView.h"
#include "app/settings/ConfigGroupTitle.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/ConfigSettings.h"
#include "app/settings/SettingsFileRead.h"
#include "app/settings/SettingsPanels.h"
#include "app/settings/SettingsWindow.h"
#include "app/watermark/WatermarkActions.h"
#include "core/support/Characters.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QPushButton>

#include <fstream>
#include <iterator>
#include <map>

namespace quillmere {

namespace {

constexpr const char* kUndoBackup = "config.undoBackup";
constexpr const char* kUndoName = "config.undoName";
constexpr const char* kUndoBookmark = "config.undoBookmark";

std::vector<std::string> availableActionNames()
{
    std::vector<std::string> names;
    for (ShortcutAction action : shortcut_action::available())
        names.emplace_back(shortcut_action::rawValue(action));
    return names;
}

std::optional<Bytes> readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

void warn(const QString& message, const QString& informative)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.alertStyle = Alert::Style::warning;
    alert.runModal();
}

// The description of a failure that is not a settings-file error.
QString describe(const std::exception& error)
{
    return QString::fromLocal8Bit(error.what());
}

// The pack `reader` reads, or nothing after an alert titled `failure`.
std::optional<ConfigPack> readOrWarn(const QString& failure, const std::function<ConfigPack()>& reader)
{
    try {
        return reader();
    } catch (const ConfigPackError& error) {
        warn(failure, ConfigPacks::message(error));
    } catch (const std::exception& error) {
        warn(failure, describe(error));
    }
    return std::nullopt;
}

std::string proposedName(const std::string& name)
{
    std::string trimmed = chars::trimmed(name);
    for (char& c : trimmed) {
        if (c == '/')
            c = '-';
    }
    return (trimmed.empty() ? std::string("Quillmere") : trimmed) + "." + std::string(ConfigPack::fileExtension);
}

} // namespace

ConfigPacks& ConfigPacks::shared()
{
    static ConfigPacks* instance = new ConfigPacks(Preferences::shared(), standardUserDefaults());
    return *instance;
}

ConfigPacks::ConfigPacks(Preferences& preferences, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , defaults_(defaults)
{
    const auto backup = defaults_.stringForKey(kUndoBackup);
    if (!backup || backup->empty() || backup->find('/') != std::string::npos)
        return;
    try {
        std::error_code error;
        if (std::filesystem::is_regular_file(backupsFolder() / *backup, error))
            undoName_ = QString::fromStdString(defaults_.stringForKey(kUndoName).value_or(""));
    } catch (const std::exception&) {
    }
}

ConfigPacks::~ConfigPacks()
{
    if (window_)
        delete window_.data();
}

void ConfigPacks::setShortcuts(ShortcutCenter* center)
{
    shortcuts_ = center;
}

std::filesystem::path ConfigPacks::backupsFolder()
{
    return AppPaths::dataFolder() / "Backups";
}

ConfigPack ConfigPacks::snapshot(bool logos, Settings reading) const
{
    std::vector<Watermark> presets = preferences_.watermarkPresets().items();
    std::map<std::string, Bytes> pictures;
    if (logos) {
        std::map<std::string, std::string> packNames;
        const auto folder = WatermarkLogos::folder();
        for (Watermark& preset : presets) {
            if (!preset.logo)
                continue;
            if (const auto known = packNames.find(*preset.logo); known != packNames.end()) {
                preset.logo = known->second;
                continue;
            }
            const auto bytes = folder && preset.logo->find('/') == std::string::npos ? readWhole(*folder / *preset.logo)
                                                                                     : std::nullopt;
            if (!bytes) {
                preset.logo.reset();
                continue;
            }
            const std::string packName = "logo" + std::to_string(packNames.size() + 1);
            pictures.emplace(packName, *bytes);
            packNames.emplace(*preset.logo, packName);
            preset.logo = packName;
        }
    }

    ConfigPack::Info info;
    info.created = static_cast<double>(clock_().toMSecsSinceEpoch()) / 1000.0;
    info.appVersion = Bundle::main().infoString("CFBundleShortVersionString").value_or("");

    std::vector<ShortcutEntry> shortcuts;
    for (ShortcutAction action : shortcut_action::available()) {
        const auto saved = Shortcut::saved(defaults_, shortcut_action::defaultsKey(action));
        const std::optional<Shortcut> chord = saved ? *saved : std::optional(shortcut_action::defaultShortcut(action));
        std::optional<PackShortcut> carried;
        if (chord)
            carried = PackShortcut{chord->keyCode, chord->modifiers, chord->key};
        shortcuts.push_back(ShortcutEntry{std::string(shortcut_action::rawValue(action)), carried});
    }

    const std::string home = paths::home().value_or(std::filesystem::path()).string();
    ConfigPack pack;
    pack.info = std::move(info);
    pack.settings = reading == Settings::asStored ? ConfigSettings::readAsStored(preferences_) : ConfigSettings::read(preferences_);
    pack.watermarks = ConfigPack::Watermarks{presets, preferences_.watermarkPresets().selectedID(), preferences_.watermarkAutoID()};
    pack.logos = std::move(pictures);
    pack.backdrop = preferences_.backdrop();
    pack.shortcuts = std::move(shortcuts);
    pack.snippets = preferences_.snippets();
    pack.saveFolder = ConfigPack::portablePath(preferences_.captureFolder().string(), home);
    const auto& groups = configgroup::available();
    return pack.only(std::set<ConfigGroup>(groups.begin(), groups.end()));
}

void ConfigPacks::closeWindow()
{
    if (!window_)
        return;
    QWidget* old = window_;
    window_ = nullptr;
    // Hidden, not closed: closing a dialog rejects it, and its Escape action
    // would come back here, find nothing to close, and leave it on screen
    // under whatever modal follows.
    old->hide();
    old->deleteLater();
}

void ConfigPacks::show(const char* titleKey, QWidget* view)
{
    closeWindow();
    window_ = new SettingsWindow(titleKey, view);
    desktop::Workspace::shared().activateSelf();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void ConfigPacks::showExport()
{
    auto* view = new ConfigExportView(
        [this](const std::set<ConfigGroup>& groups, const ConfigPack::Info& info) { return exportPack(groups, info); },
        [this] { closeWindow(); });
    show("Export Settings", view);
    auto* window = static_cast<SettingsWindow*>(window_.data());
    window->onEscape = [view] { view->cancelButton()->click(); };
}

bool ConfigPacks::exportPack(const std::set<ConfigGroup>& groups, const ConfigPack::Info& info)
{
    ConfigPack pack = snapshot(true).only(groups);
    pack.info.name = info.name;
    pack.info.summary = info.summary;
    pack.info.author = info.author;
    std::string data;
    try {
        data = pack.sanitized().data();
    } catch (const std::exception&) {
        return false;
    }
    const auto target = SettingsPanels::save(QString::fromStdString(proposedName(info.name)));
    if (!target)
        return false;
    try {
        writeFileAtomically(*target, data, 0644);
    } catch (const std::exception& error) {
        warn(L("The settings file could not be saved."), describe(error));
        return false;
    }
    return true;
}

void ConfigPacks::chooseAndImport()
{
    if (const auto file = SettingsPanels::openSettingsFile())
        open(*file);
}

QString ConfigPacks::message(const ConfigPackError& error)
{
    switch (error.kind()) {
    case ConfigPackError::Kind::newerVersion:
        return L("It was made by a newer version of Quillmere. Update Quillmere, then try again.");
    case ConfigPackError::Kind::tooLarge:
        return L("It is larger than any Quillmere settings file.");
    case ConfigPackError::Kind::notAPack:
        return L("It is not a Quillmere settings file.");
    case ConfigPackError::Kind::damaged:
        return L("The file is damaged.");
    }
    return L("The file is damaged.");
}

void ConfigPacks::open(const std::filesystem::path& file)
{
    const auto read = readOrWarn(L("Quillmere cannot import this file."), [&] { return ConfigPack::read(readSettingsFile(file)); });
    if (!read)
        return;
    const auto& available = configgroup::available();
    ConfigPack pack = read->only(std::set<ConfigGroup>(available.begin(), available.end()));
    ConfigImport plan(pack, snapshot(false), ConfigImport::Mode::merge, availableActionNames());
    const QString name = !pack.info.name.empty() ? QString::fromStdString(pack.info.name)
                                                 : QString::fromStdString(file.stem().string());
    const FolderStatus folder = folderStatus(pack.saveFolder);

    auto* model = new ConfigImportModel(std::move(plan), name, folder);
    auto* view = new ConfigImportView(
        model, [this] { closeWindow(); },
        [this, model] {
            const ConfigImport chosen = model->plan;
            const QString importName = model->name;
            closeWindow();
            apply(chosen, importName);
        });
    model->setParent(view);
    show("Import Settings", view);
    auto* window = static_cast<SettingsWindow*>(window_.data());
    window->onEscape = [view] { view->cancelButton()->click(); };
}

void ConfigPacks::apply(const ConfigImport& plan, const QString& name)
{
    if (!backUp(name)) {
        warn(L("Quillmere could not back up your settings, so nothing was imported."), QString());
        return;
    }
    const std::vector<ShortcutAction> failed = write(plan, std::nullopt);
    QStringList paragraphs{L("Settings › General › Undo Import puts back your settings as they were.")};
    if (!failed.empty()) {
        QStringList titles;
        for (ShortcutAction action : failed)
            titles << QString::fromStdString(shortcut_action::title(action));
        paragraphs << L("Another app already uses the shortcut for: %@. Choose another in Settings › General.",
                        titles.join(", "));
    }
    Alert alert;
    alert.messageText = L("Imported “%@”.", name);
    alert.informativeText = paragraphs.join("\n\n");
    alert.alertStyle = Alert::Style::informational;
    alert.runModal();
}

void ConfigPacks::undo()
{
    const auto backup = defaults_.stringForKey(kUndoBackup);
    if (!backup)
        return;
    Alert ask;
    ask.messageText = L("Undo the import of “%@”?", undoName_.value_or(QString()));
    ask.informativeText = L("Your settings go back to how they were before it.");
    ask.addButton(L("Undo Import"));
    ask.addButton(L("Cancel"));
    if (ask.runModal() != Alert::firstButtonReturn)
        return;

    const auto stored = readOrWarn(L("The backup could not be read."), [&] {
        if (backup->empty() || backup->find('/') != std::string::npos)
            throw ConfigPackError::notAPack();
        // Exactly as backed up: the rules and cleaning would change what is put back.
        return ConfigPack::readAsStored(readSettingsFile(backupsFolder() / *backup));
    });
    if (!stored)
        return;
    const auto& available = configgroup::available();
    ConfigImport plan(stored->only(std::set<ConfigGroup>(available.begin(), available.end())),
                      snapshot(false, Settings::asStored), ConfigImport::Mode::restore, availableActionNames());
    write(plan, defaults_.dataForKey(kUndoBookmark));
    WatermarkActions::cleanUpLogos(preferences_);
    defaults_.remove(kUndoBackup);
    defaults_.remove(kUndoBookmark);
    defaults_.remove(kUndoName);
    setUndoName(std::nullopt);
}

void ConfigPacks::setUndoName(std::optional<QString> name)
{
    if (undoName_ == name)
        return;
    undoName_ = std::move(name);
    emit undoNameChanged();
}

} // namespace quillmere
