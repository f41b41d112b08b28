#include "platform/desktop/Workspace.h"
#include "platform/desktop/live/DesktopEntries.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>

namespace quillmere::desktop {

namespace {

std::optional<live::DesktopEntry> entryAt(const QString& path)
{
    if (!path.endsWith(QStringLiteral(".desktop")))
        return std::nullopt;
    return live::DesktopEntries::readFile(path.toStdString(), QLocale::system().name().toStdString());
}

} // namespace

std::optional<QString> Workspace::applicationPath(const std::string& identifier) const
{
    const auto file = live::DesktopEntries::fileOf(identifier);
    if (!file)
        return std::nullopt;
    // A hidden entry or one that describes no application installs nothing.
    const auto entry = entryAt(QString::fromStdString(*file));
    if (!entry || entry->id != identifier)
        return std::nullopt;
    return QString::fromStdString(*file);
}

std::optional<std::string> Workspace::applicationIdentifier(const std::filesystem::path& entryFile)
{
    const auto entry = live::DesktopEntries::readFile(entryFile.string(), QLocale::system().name().toStdString());
    if (!entry || entry->id.empty())
        return std::nullopt;
    return entry->id;
}

QIcon Workspace::iconForFile(const QString& path) const
{
    if (const auto entry = entryAt(path))
        return live::iconNamed(entry->icon);
    static const QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

QString Workspace::displayName(const QString& path) const
{
    if (const auto entry = entryAt(path); entry && !entry->name.empty())
        return QString::fromStdString(entry->name);
    return QFileInfo(path).fileName();
}

} // namespace quillmere::desktop
