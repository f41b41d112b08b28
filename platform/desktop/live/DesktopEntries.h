#pragma once

#include <QIcon>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop::live {

// One installed application as its XDG desktop entry describes it.
struct DesktopEntry {
    // The desktop file id ("org.gnome.Terminal", "debian-xterm").
    std::string id;
    std::string name;
    std::string icon;
    std::string startupWMClass;
    // The program Exec starts, without its folder.
    std::string executable;
    // The entry's file.
    std::string path;
};

// The desktop entries of the XDG data folders (the user's first, so they
// hide the system's of the same id), read once.
class DesktopEntries {
public:
    // Reads $XDG_DATA_HOME and $XDG_DATA_DIRS now; the locale chooses
    // Name[xx] where an entry has one.
    static DesktopEntries scan(const std::string& locale);
    explicit DesktopEntries(std::vector<DesktopEntry> entries) : entries_(std::move(entries)) {}

    // The entry of a window's application: by StartupWMClass, else by a
    // file id equal to the window's class or instance (ignoring case), else
    // by the program it runs.
    std::optional<DesktopEntry> find(const std::string& wmInstance, const std::string& wmClass,
                                     const std::string& executable) const;

    // The entry an application identifier names: "<id>.desktop", else the
    // entry whose StartupWMClass is the identifier, ignoring case.
    std::optional<DesktopEntry> forIdentifier(const std::string& identifier) const;
    // The entry read from that file.
    std::optional<DesktopEntry> atPath(const std::string& path) const;

    // The folders scanned, for watching.
    static QStringList folders();

    const std::vector<DesktopEntry>& entries() const { return entries_; }

    // One entry file; its id is its path below the applications folder that
    // holds it ("/" as "-"), else its file name. None for a file that is
    // hidden or no application entry.
    static std::optional<DesktopEntry> readFile(const std::string& path, const std::string& locale);
    // The file of an id in the applications folders, the user's first.
    static std::optional<std::string> fileOf(const std::string& id);

private:
    std::vector<DesktopEntry> entries_;
};

// An entry's Icon value as an icon: a file path, a theme name, or a picture
// of that name in the pixmaps folder; null when none is found.
QIcon iconNamed(const std::string& icon);

} // namespace quillmere::desktop::live
