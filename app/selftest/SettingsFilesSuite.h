#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/settingsfile/ConfigPack.h"
#include "platform/foundation/Bundle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::SelfTest {

// Settings files against the running app: every carried setting is bound,
// the bundle declares the file type, the current settings survive their own
// file, and logos from a file are kept only when they are real, small pictures.
struct SettingsFilesRig {
    Sinks sinks;
    std::filesystem::path folder;
    QImage picture;
    std::function<std::vector<std::string>()> unmapped;
    std::function<Bundle()> bundle;
    std::function<ConfigPack(bool logos)> snapshot;
    std::function<std::size_t()> presetCount;
    std::function<std::optional<std::string>(const Bytes&)> storeLogo;
    std::function<std::optional<QImage>(const std::string&)> logoImage;
    std::function<std::optional<std::filesystem::path>()> logoFolder;

    static SettingsFilesRig shipped(const SuiteContext& context);
};

void settingsFiles(const SettingsFilesRig& rig);

} // namespace quillmere::SelfTest
