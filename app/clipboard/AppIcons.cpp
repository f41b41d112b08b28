#include "app/clipboard/AppIcons.h"

#include "platform/desktop/Workspace.h"

namespace quillmere {

AppIcons& AppIcons::shared()
{
    static AppIcons* instance = new AppIcons(desktop::Workspace::shared());
    return *instance;
}

std::optional<QString> AppIcons::appPath(const std::string& identifier)
{
    if (missing_.contains(identifier))
        return std::nullopt;
    auto path = workspace_.applicationPath(identifier);
    if (!path)
        missing_.insert(identifier);
    return path;
}

QIcon AppIcons::icon(const std::optional<std::string>& identifier)
{
    if (!identifier)
        return {};
    const auto path = appPath(*identifier);
    if (!path)
        return {};
    if (const auto cached = icons_.find(*identifier); cached != icons_.end())
        return cached->second;
    QIcon icon = workspace_.iconForFile(*path);
    icons_.emplace(*identifier, icon);
    return icon;
}

std::optional<QString> AppIcons::name(const std::optional<std::string>& identifier)
{
    if (!identifier)
        return std::nullopt;
    const auto path = appPath(*identifier);
    if (!path)
        return std::nullopt;
    if (const auto cached = names_.find(*identifier); cached != names_.end())
        return cached->second;
    QString name = workspace_.displayName(*path);
    name.remove(QStringLiteral(".app"));
    names_.emplace(*identifier, name);
    return name;
}

} // namespace quillmere
