#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quillmere {

// Where files opened from outside the app go: every editable screenshot
// (".quillmere", or the earlier product's ".marlind", in any case) to the
// editor, in the order given; of the settings files only the last one to
// the import. Everything else is ignored.
struct OpenedFiles {
    std::vector<std::filesystem::path> screenshots;
    std::optional<std::filesystem::path> settingsFile;

    static OpenedFiles sort(const std::vector<std::filesystem::path>& files);
};

} // namespace quillmere
