#include "app/settings/InstalledApps.h"

#include "app/base/QuillmereLocale.h"
#include "platform/desktop/Workspace.h"

#include <QCollator>

#include <algorithm>

namespace quillmere::InstalledApps {

QString withoutAppSuffix(QString name)
{
    return name.remove(QStringLiteral(".app"), Qt::CaseSensitive);
}

QString displayName(const std::string& identifier)
{
    const desktop::Workspace& workspace = desktop::Workspace::shared();
    const auto path = workspace.applicationPath(identifier);
    if (!path)
        return QString::fromStdString(identifier);
    return withoutAppSuffix(workspace.displayName(*path));
}

QIcon icon(const std::string& identifier)
{
    const desktop::Workspace& workspace = desktop::Workspace::shared();
    const auto path = workspace.applicationPath(identifier);
    return path ? workspace.iconForFile(*path) : QIcon();
}

std::vector<std::string> sortedByName(std::vector<std::string> identifiers, const QString& language)
{
    std::vector<std::pair<std::string, QString>> named;
    for (std::string& identifier : identifiers) {
        QString name = displayName(identifier);
        named.emplace_back(std::move(identifier), std::move(name));
    }
    QCollator collator(QuillmereLocale::locale(language));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(named.begin(), named.end(),
        [&](const auto& a, const auto& b) { return collator.compare(a.second, b.second) < 0; });
    std::vector<std::string> sorted;
    for (auto& [identifier, name] : named)
        sorted.push_back(std::move(identifier));
    return sorted;
}

} // namespace quillmere::InstalledApps
