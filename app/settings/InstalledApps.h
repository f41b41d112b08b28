#pragma once

#include <QIcon>
#include <QString>

#include <string>
#include <vector>

// Names and icons of installed applications by identifier, as the settings
// lists show them.
namespace quillmere::InstalledApps {

// The application's name with every ".app" removed, or the identifier
// itself when no installed application answers to it.
QString displayName(const std::string& identifier);
// The application's icon; null when none answers or it has none.
QIcon icon(const std::string& identifier);

// The identifiers in ascending order of display name, compared without
// case in the language's collation; equal names keep their order.
std::vector<std::string> sortedByName(std::vector<std::string> identifiers, const QString& language);

// Removes every ".app" from a name.
QString withoutAppSuffix(QString name);

} // namespace quillmere::InstalledApps
