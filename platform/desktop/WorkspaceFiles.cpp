#include "platform/desktop/Workspace.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace quillmere::desktop {

std::optional<QString> Workspace::applicationPath(const std::string&) const
{
    return std::nullopt;
}

QIcon Workspace::iconForFile(const QString& path) const
{
    static const QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

QString Workspace::displayName(const QString& path) const
{
    return QFileInfo(path).fileName();
}

} // namespace quillmere::desktop
