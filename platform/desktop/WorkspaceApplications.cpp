#include "platform/desktop/Workspace.h"
#include "platform/desktop/live/DesktopEntries.h"

#include <QLocale>

namespace quillmere::desktop {

std::optional<InstalledApplication> Workspace::installedApplication(const std::string& identifier) const
{
    const auto file = live::DesktopEntries::fileOf(identifier);
    if (!file)
        return std::nullopt;
    const auto entry = live::DesktopEntries::readFile(*file, QLocale::system().name().toStdString());
    // A hidden entry or one that describes no application installs nothing.
    if (!entry || entry->id != identifier)
        return std::nullopt;
    return InstalledApplication{entry->id, entry->name, *file, live::iconNamed(entry->icon)};
}

std::optional<std::string> Workspace::applicationIdentifier(const std::filesystem::path& entryFile)
{
    const auto entry = live::DesktopEntries::readFile(entryFile.string(), QLocale::system().name().toStdString());
    if (!entry || entry->id.empty())
        return std::nullopt;
    return entry->id;
}

} // namespace quillmere::desktop
