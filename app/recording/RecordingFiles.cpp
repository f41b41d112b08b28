#include "app/recording/RecordingFiles.h"

#include "app/recording/RecordingFailure.h"
#include "core/capture/CaptureGeometry.h"

#include <QUuid>

#include <unistd.h>

namespace quillmere::RecordingFiles {

std::filesystem::path privateFolder()
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    const std::string names[] = {"Quillmere", "Quillmere-" + std::to_string(::getuid())};
    for (const std::string& name : names) {
        const auto folder = temporary / name;
        if (CaptureGeometry::ownPrivateFolder(folder))
            return folder;
    }
    throw RecordingFailure::cannotWrite("the temporary folder is not private");
}

std::filesystem::path recordingURL()
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return privateFolder() / ("Recording-" + uuid.toStdString() + ".mp4");
}

std::string recordingName(double secondsSince1970, const std::string& timeZone, const std::string& ext)
{
    std::string name = CaptureGeometry::fileName(secondsSince1970, timeZone, ext);
    const std::string from = "Quillmere ";
    const std::string to = "Quillmere Recording ";
    for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    return name;
}

std::filesystem::path moveInto(const std::filesystem::path& file, const std::filesystem::path& folder, const std::string& named)
{
    return CaptureGeometry::moveFree(file, named, folder);
}

} // namespace quillmere::RecordingFiles
