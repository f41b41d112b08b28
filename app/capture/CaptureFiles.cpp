#include "app/capture/CaptureDelivery.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QTimeZone>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

namespace fs = std::filesystem;

std::string captureName()
{
    return CaptureGeometry::fileName(double(QDateTime::currentMSecsSinceEpoch()) / 1000,
                                     QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString(), "png");
}

std::string_view bytesOf(const image::Bytes& png)
{
    return {reinterpret_cast<const char*>(png.data()), png.size()};
}

std::runtime_error saveFailure(const fs::path& folder, int error)
{
    return std::runtime_error(
        (L("Could not save the screenshot in “%@”.", folder.filename().string()) + QStringLiteral(" ")
         + QString::fromLocal8Bit(std::strerror(error)))
            .toStdString());
}

} // namespace

std::optional<fs::path> CaptureDelivery::save(const Png& png, const fs::path& folder)
{
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        controller_.report(saveFailure(folder, made.value()));
        return std::nullopt;
    }
    const std::string name = captureName();
    std::optional<CaptureGeometry::CreatedFile> part;
    try {
        part.emplace(CaptureGeometry::createFree("." + name + ".part", folder));
    } catch (const fs::filesystem_error& error) {
        controller_.report(saveFailure(folder, error.code().value()));
        return std::nullopt;
    }
    const fs::path written = part->path();
    int error = 0;
    if (!part->write(bytesOf(png)))
        error = errno;
    if (!part->close() && error == 0)
        error = errno;
    fs::path placed;
    if (error == 0) {
        try {
            placed = CaptureGeometry::moveFree(written, name, folder);
        } catch (const fs::filesystem_error& failure) {
            error = failure.code().value();
        }
    }
    if (error != 0) {
        ::unlink(written.c_str());
        controller_.report(saveFailure(folder, error));
        return std::nullopt;
    }
    return placed;
}

fs::path CaptureDelivery::temporaryFolder()
{
    // Shared temporary folders let others plant names; the runtime folder is ours alone.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return fs::path(runtime) / "Quillmere";
    std::error_code ignored;
    fs::path temporary = fs::temp_directory_path(ignored);
    if (temporary.empty())
        temporary = "/tmp";
    return temporary / ("Quillmere-" + std::to_string(::getuid()));
}

std::optional<fs::path> CaptureDelivery::temporaryFile(const Png& png)
{
    const fs::path folder = temporaryFolder();
    if (!CaptureGeometry::ownPrivateFolder(folder))
        return std::nullopt;
    try {
        CaptureGeometry::CreatedFile file = CaptureGeometry::createFree(captureName(), folder, 0600);
        const bool written = file.write(bytesOf(png));
        if (file.close() && written)
            return file.path();
        ::unlink(file.path().c_str());
    } catch (const fs::filesystem_error&) {
    }
    return std::nullopt;
}

} // namespace quillmere
