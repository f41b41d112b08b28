#include "app/main/OpenedFiles.h"

#include "core/settingsfile/ConfigPack.h"
#include "core/support/TextCase.h"

namespace quillmere {

OpenedFiles OpenedFiles::sort(const std::vector<std::filesystem::path>& files)
{
    OpenedFiles sorted;
    for (const auto& file : files) {
        const std::string extension = text::lowercased(file.extension().string());
        if (extension == ".quillmere" || extension == ".marlind")
            sorted.screenshots.push_back(file);
        if (ConfigPack::accepts(file.string()))
            sorted.settingsFile = file;
    }
    return sorted;
}

} // namespace quillmere
