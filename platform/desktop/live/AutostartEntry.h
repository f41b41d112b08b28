#pragma once

#include "platform/desktop/LoginItems.h"

#include <filesystem>
#include <string>

namespace quillmere::desktop {

// The app's XDG autostart entry, `<config>/autostart/<identifier>.desktop`.
// Only a file that starts this executable counts as ours being enabled;
// unregistering removes the file only when it names this executable.
class AutostartEntry final : public LoginItems {
public:
    AutostartEntry(std::filesystem::path configHome, std::string identifier, std::string name,
                   std::filesystem::path executable);

    bool enabled() const override;
    void registerApp() override;
    void unregisterApp() override;

    std::filesystem::path file() const;
    // The entry's text: Type, Name, Exec (quoted per the desktop entry
    // rules), Icon.
    std::string contents() const;

private:
    bool namesThisExecutable() const;

    std::filesystem::path configHome_;
    std::string identifier_;
    std::string name_;
    std::filesystem::path executable_;
};

// An Exec value that runs exactly `program`, with no field codes.
std::string desktopEntryExec(const std::string& program);
// The program an Exec value starts; empty when it cannot be read.
std::string desktopEntryProgram(const std::string& exec);

} // namespace quillmere::desktop
