#include "app/settings/ConfigPacks.h"

#include "app/base/AppPaths.h"
#include "app/base/Preferences.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/UserDefaults.h"

#include <QLocale>

#include <algorithm>

namespace quillmere {

namespace {

constexpr std::string_view kBackupPrefix = "before-import-";
constexpr std::size_t kBackupsKept = 5;

} // namespace

bool ConfigPacks::backUp(const QString& name)
{
    const QString stamp = QLocale(QStringLiteral("en_US_POSIX")).toString(clock_(), QStringLiteral("yyyyMMdd-HHmmss"));
    const std::string fileName = std::string(kBackupPrefix) + stamp.toStdString() + "." + std::string(ConfigPack::fileExtension);
    std::filesystem::path folder;
    try {
        folder = backupsFolder();
        AppPaths::createFolder(folder);
        // As stored, without the rules or the cleaning: undo puts back exactly this.
        const std::string data = snapshot(true, Settings::asStored).data();
        writeFileAtomically(folder / fileName, data);
    } catch (const std::exception&) {
        return false;
    }

    PropertyValue::Dictionary record{{"config.undoBackup", PropertyValue(fileName)},
                                     {"config.undoName", PropertyValue(name.toStdString())}};
    if (!defaults_.setValues(record))
        return false;
    if (auto bookmark = defaults_.dataForKey("capture.folderBookmark"))
        defaults_.set("config.undoBookmark", PropertyValue(std::move(*bookmark)));
    else
        defaults_.remove("config.undoBookmark");
    setUndoName(name);
    prune(fileName);
    return true;
}

void ConfigPacks::prune(const std::string& recorded) const
{
    std::error_code error;
    const std::filesystem::path folder = backupsFolder();
    std::vector<std::string> others;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(kBackupPrefix) && name != recorded)
            others.push_back(name);
    }
    if (error)
        return;
    // Names carry local time, which can go back: the recorded backup is kept
    // whatever its name, beside the others that sort last.
    std::sort(others.begin(), others.end());
    const std::size_t keptOthers = kBackupsKept - 1;
    if (others.size() <= keptOthers)
        return;
    for (std::size_t i = 0; i < others.size() - keptOthers; ++i) {
        std::error_code ignored;
        std::filesystem::remove(folder / others[i], ignored);
    }
}

} // namespace quillmere
