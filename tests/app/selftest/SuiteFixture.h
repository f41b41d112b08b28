#pragma once

#include "app/imaging/WatermarkLogos.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SuiteRig.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quillmere::testing {

// Collects a suite's lines instead of printing them; waits as the self-test does.
struct LineRecorder {
    std::vector<std::string> lines;

    SelfTest::Sinks sinks()
    {
        return SelfTest::Sinks{
            [this](bool passed, const std::string& name) { lines.push_back((passed ? "PASS  " : "FAIL  ") + name); },
            [](double seconds, const std::function<bool()>& until) { SelfTest::wait(seconds, until); },
            [this](std::string_view what, std::string_view why) {
                lines.push_back("SKIP  " + std::string(what) + ": " + std::string(why));
            },
            [this](std::string_view text) { lines.push_back("INFO  " + std::string(text)); },
        };
    }

    std::vector<std::string> failures() const { return starting("FAIL  "); }
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return found;
    }
    bool has(const std::string& prefix) const { return !starting(prefix).empty(); }
    std::string all() const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

// The defaults file and the pasteboard as a suite found them, to compare
// byte for byte once it is done.
struct Untouched {
    std::filesystem::path defaultsFile;
    std::string defaultsBytes;
    SelfTest::SavedPasteboard pasteboard;

    Untouched(const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".plist")
                defaultsFile = entry.path();
        defaultsBytes = readFile(defaultsFile);
        pasteboard = SelfTest::savePasteboard();
    }
    bool same() const { return readFile(defaultsFile) == defaultsBytes && SelfTest::savePasteboard() == pasteboard; }
};

// The names in the logo folder.
inline std::set<std::string> logoFiles()
{
    std::set<std::string> names;
    if (const auto folder = WatermarkLogos::folder(); folder && std::filesystem::exists(*folder))
        for (const auto& entry : std::filesystem::directory_iterator(*folder))
            names.insert(entry.path().filename().string());
    return names;
}

// A user with a defaults file and something copied.
inline void seedUser(Preferences& preferences)
{
    preferences.setMonitorEnabled(false);
    preferences.setMonitorBattery(true);
    desktop::PasteboardItem item;
    item.setString(desktop::pasteboardType::string, "the user's own copy");
    item.setData(desktop::pasteboardType::html, "<b>the user's own copy</b>");
    desktop::Pasteboard::general().clearContents();
    desktop::Pasteboard::general().writeItems({item});
}

} // namespace quillmere::testing
