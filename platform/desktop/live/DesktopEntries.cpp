#include "platform/desktop/live/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <set>

namespace quillmere::desktop::live {

namespace {

std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The Exec line's program: the first word, quotes removed, folder dropped.
std::string programOf(const QString& exec)
{
    QString first = exec.trimmed().section(QLatin1Char(' '), 0, 0);
    if (first.startsWith(QLatin1Char('"')))
        first = exec.trimmed().section(QLatin1Char('"'), 1, 1);
    return QFileInfo(first).fileName().toStdString();
}

std::optional<DesktopEntry> read(const QString& path, const std::string& id, const std::string& locale)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString language = QString::fromStdString(locale).section(QLatin1Char('_'), 0, 0);
    const QString country = QString::fromStdString(locale).section(QLatin1Char('.'), 0, 0);
    DesktopEntry entry;
    entry.id = id;
    entry.path = path.toStdString();
    QString name, localName, countryName, exec, type;
    bool inMain = false;
    bool hidden = false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMain || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name"))
            name = value;
        else if (key == QStringLiteral("Name[%1]").arg(country))
            countryName = value;
        else if (key == QStringLiteral("Name[%1]").arg(language))
            localName = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value.toStdString();
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWMClass = value.toStdString();
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    if (hidden || type != QLatin1String("Application"))
        return std::nullopt;
    entry.name = (!countryName.isEmpty() ? countryName : !localName.isEmpty() ? localName : name).toStdString();
    entry.executable = programOf(exec);
    return entry;
}

} // namespace

std::optional<DesktopEntry> DesktopEntries::readFile(const std::string& path, const std::string& locale)
{
    const QFileInfo file(QString::fromStdString(path));
    if (!file.isFile() || file.suffix() != QLatin1String("desktop"))
        return std::nullopt;
    const QString absolute = file.absoluteFilePath();
    QString id = file.completeBaseName();
    for (const QString& root : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString relative = QDir(root).relativeFilePath(absolute);
        if (relative.startsWith(QLatin1String("..")) || QFileInfo(relative).isAbsolute())
            continue;
        id = relative;
        id.chop(static_cast<int>(QStringLiteral(".desktop").size()));
        id.replace(QLatin1Char('/'), QLatin1Char('-'));
        break;
    }
    return read(absolute, id.toStdString(), locale);
}

std::optional<std::string> DesktopEntries::fileOf(const std::string& id)
{
    if (id.empty() || id.find('/') != std::string::npos || id.starts_with('.'))
        return std::nullopt;
    const QString name = QString::fromStdString(id) + QStringLiteral(".desktop");
    for (const QString& root : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QFileInfo file(QDir(root).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath().toStdString();
    }
    return std::nullopt;
}

DesktopEntries DesktopEntries::scan(const std::string& locale)
{
    std::vector<DesktopEntry> entries;
    std::set<std::string> seen;
    // The user's folder comes first in this list.
    for (const QString& root : folders()) {
        const QDir base(root);
        QDirIterator files(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString id = base.relativeFilePath(path);
            id.chop(static_cast<int>(QStringLiteral(".desktop").size()));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!seen.insert(id.toStdString()).second)
                continue;
            if (auto entry = read(path, id.toStdString(), locale))
                entries.push_back(std::move(*entry));
        }
    }
    return DesktopEntries(std::move(entries));
}

std::optional<DesktopEntry> DesktopEntries::find(const std::string& wmInstance, const std::string& wmClass,
                                                 const std::string& executable) const
{
    if (!wmClass.empty()) {
        for (const DesktopEntry& entry : entries_)
            if (entry.startupWMClass == wmClass)
                return entry;
    }
    for (const std::string& name : {wmClass, wmInstance}) {
        if (name.empty())
            continue;
        for (const DesktopEntry& entry : entries_)
            if (lowered(entry.id) == lowered(name))
                return entry;
    }
    if (!executable.empty()) {
        for (const DesktopEntry& entry : entries_)
            if (entry.executable == executable)
                return entry;
    }
    return std::nullopt;
}

QStringList DesktopEntries::folders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<DesktopEntry> DesktopEntries::forIdentifier(const std::string& identifier) const
{
    if (identifier.empty())
        return std::nullopt;
    for (const DesktopEntry& entry : entries_)
        if (entry.id == identifier)
            return entry;
    const std::string wanted = lowered(identifier);
    for (const DesktopEntry& entry : entries_)
        if (!entry.startupWMClass.empty() && lowered(entry.startupWMClass) == wanted)
            return entry;
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::atPath(const std::string& path) const
{
    for (const DesktopEntry& entry : entries_)
        if (entry.path == path)
            return entry;
    return std::nullopt;
}

QIcon iconNamed(const std::string& icon)
{
    if (icon.empty())
        return {};
    const QString name = QString::fromStdString(icon);
    if (QFileInfo(name).isAbsolute())
        return QFileInfo::exists(name) ? QIcon(name) : QIcon();
    QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    for (const QString& root : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir pixmaps(root + QStringLiteral("/pixmaps"));
        const QStringList found = pixmaps.entryList({name + QStringLiteral(".png"), name + QStringLiteral(".svg"),
                                                     name + QStringLiteral(".xpm"), name + QStringLiteral("_*.xpm"),
                                                     name + QStringLiteral("_*.png")},
            QDir::Files, QDir::Name);
        if (!found.isEmpty())
            return QIcon(pixmaps.filePath(found.last()));
    }
    return {};
}

} // namespace quillmere::desktop::live
