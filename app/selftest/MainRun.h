#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/Screens.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::SelfTest {

// The full run: the test picture, recognition, the step groups of the
// features, the suite table, two information lines, the
// screen capture check and the optional flows.
struct MainRunRig {
    Sinks sinks;
    std::filesystem::path folder;
    QStringList arguments;
    std::function<std::optional<QImage>()> makePicture;
    // Both run away from the interface thread.
    std::function<bool()> warmUpCodeReader;
    std::function<std::optional<std::string>(const QImage&)> recognizeText;
    std::vector<SuiteRow> suites;
    std::function<bool()> mayRecordScreen;
    std::function<std::vector<desktop::Screen>()> screens;
    std::function<void()> captureScreens;
    // The live interface flow ("--ui").
    std::function<void(const Sinks&, const std::filesystem::path&)> uiFlow;

    static MainRunRig shipped(const std::filesystem::path& folder, const QStringList& arguments);
};

void runMain(const MainRunRig& rig);

// The suite table of the full run, in its fixed order.
std::vector<SuiteRow> shippedSuites();

// "1440×900@2x" for every screen, as a list of quoted texts.
std::string screenList(const std::vector<desktop::Screen>& screens);

} // namespace quillmere::SelfTest
