#include "platform/desktop/live/AutostartEntry.h"

#include "platform/foundation/AtomicFile.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace quillmere::desktop {

namespace {

constexpr std::string_view reservedInExec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view escapedInQuotes = "\"`$\\";

void makeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return;
    makeFolder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw LoginItemError("Could not make the folder " + folder.string() + ": "
                             + std::generic_category().message(errno));
}

// A desktop entry's string value: the backslash escapes are undone first.
std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += value[i]; break;
        }
    }
    return out;
}

std::string readFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > 64 * 1024)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the [Desktop Entry] group, unlocalised.
std::string valueOf(const std::string& entry, std::string_view key)
{
    std::istringstream lines(entry);
    bool inMainGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name != key)
            continue;
        std::size_t start = equals + 1;
        while (start < line.size() && line[start] == ' ')
            ++start;
        return line.substr(start);
    }
    return {};
}

} // namespace

std::string desktopEntryExec(const std::string& program)
{
    std::string argument;
    const bool quoted = program.find_first_of(reservedInExec) != std::string::npos;
    for (char c : program) {
        if (quoted && escapedInQuotes.find(c) != std::string_view::npos)
            argument += '\\';
        argument += c;
        if (c == '%')
            argument += '%';
    }
    if (quoted)
        argument = '"' + argument + '"';
    // The string rule comes on top: each backslash is written twice.
    std::string value;
    for (char c : argument) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::string desktopEntryProgram(const std::string& exec)
{
    const std::string text = unescapeValue(exec);
    std::string program;
    std::size_t i = 0;
    if (!text.empty() && text.front() == '"') {
        for (i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            program += text[i];
        }
        if (i == text.size())
            return {};
    } else {
        for (; i < text.size() && text[i] != ' ' && text[i] != '\t'; ++i)
            program += text[i];
    }
    std::string plain;
    for (std::size_t j = 0; j < program.size(); ++j) {
        plain += program[j];
        if (program[j] == '%' && j + 1 < program.size() && program[j + 1] == '%')
            ++j;
    }
    return plain;
}

AutostartEntry::AutostartEntry(std::filesystem::path configHome, std::string identifier, std::string name,
                               std::filesystem::path executable)
    : configHome_(std::move(configHome))
    , identifier_(std::move(identifier))
    , name_(std::move(name))
    , executable_(std::move(executable))
{
}

std::filesystem::path AutostartEntry::file() const
{
    return configHome_ / "autostart" / (identifier_ + ".desktop");
}

std::string AutostartEntry::contents() const
{
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + name_ + "\n";
    text += "Exec=" + desktopEntryExec(executable_.string()) + "\n";
    text += "Icon=" + (executable_.parent_path().parent_path() / "Resources" / "AppIcon.svg").string() + "\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool AutostartEntry::namesThisExecutable() const
{
    const std::string entry = readFile(file());
    return !entry.empty() && desktopEntryProgram(valueOf(entry, "Exec")) == executable_.string();
}

bool AutostartEntry::enabled() const
{
    if (configHome_.empty())
        return false;
    const std::string entry = readFile(file());
    if (entry.empty() || valueOf(entry, "Hidden") == "true")
        return false;
    return desktopEntryProgram(valueOf(entry, "Exec")) == executable_.string();
}

void AutostartEntry::registerApp()
{
    if (configHome_.empty())
        throw LoginItemError("No configuration folder is known for this user.");
    if (executable_.string().find_first_of("\n\r") != std::string::npos)
        throw LoginItemError("The program's path cannot stand in an autostart entry.");
    try {
        makeFolder(file().parent_path());
        writeFileAtomically(file(), contents(), 0644);
    } catch (const std::system_error& error) {
        throw LoginItemError(error.what());
    }
}

void AutostartEntry::unregisterApp()
{
    if (configHome_.empty() || !namesThisExecutable())
        return;
    std::error_code error;
    std::filesystem::remove(file(), error);
    if (error)
        throw LoginItemError(error.message());
}

} // namespace quillmere::desktop
