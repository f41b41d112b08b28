#pragma once

#include <QIcon>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace quillmere {

namespace desktop {
class Workspace;
}

// Icons and display names of installed applications by identifier, read
// from the workspace once and kept for the process. The application is
// looked up at every call, before the caches: one removed since is missing
// from then on. GUI thread only.
class AppIcons {
public:
    explicit AppIcons(desktop::Workspace& workspace) : workspace_(workspace) {}

    // Over the shared workspace.
    static AppIcons& shared();

    // Null without an identifier or an installed application.
    QIcon icon(const std::optional<std::string>& identifier);
    // The display name without ".app"; nothing as for `icon`.
    std::optional<QString> name(const std::optional<std::string>& identifier);

private:
    std::optional<QString> appPath(const std::string& identifier);

    desktop::Workspace& workspace_;
    std::map<std::string, QIcon> icons_;
    std::map<std::string, QString> names_;
    std::set<std::string> missing_;
};

} // namespace quillmere
