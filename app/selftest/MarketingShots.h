#pragma once

#include "app/selftest/Shots.h"
#include "app/selftest/SuiteRig.h"

#include <QByteArray>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace quillmere {
class CaptureController;
}

// The product pictures: for each interface language the staged pictures
// 02 to 07 on the pages of OUT/content/<folder>, written to OUT/<folder>.
namespace quillmere::SelfTest {

struct MarketingShotsRig {
    Sinks sinks;
    // The process's arguments, for "--only".
    QStringList arguments;
    // Whether the screen may be recorded, asked without prompting.
    std::function<bool()> mayRecordScreen;
    // Writes one picture file; false when it could not.
    std::function<bool(const std::filesystem::path& file, const QByteArray& png)> write;
    // Lets a test put broken grabs into the staging.
    std::function<void(Shots::Parts&)> adjustStaging;

    static MarketingShotsRig shipped(Sinks sinks, QStringList arguments);
};

// Stages the pictures of every language with the controller's captures.
void shootEveryLanguage(const MarketingShotsRig& rig, CaptureController& controller, const std::filesystem::path& into);

void runMarketingShots(const MarketingShotsRig& rig, const std::filesystem::path& into,
                       const std::filesystem::path& scratch);

} // namespace quillmere::SelfTest
