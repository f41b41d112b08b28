#include "app/recording/RecordingFiles.h"

#include "app/recording/RecordingFailure.h"
#include "core/capture/CaptureGeometry.h"

#include <QUuid>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace quillmere::RecordingFiles {
namespace {

bool usable(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat info {};
    // A link, another account's folder or one others may enter is not ours.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

std::filesystem::filesystem_error moveError(int code, const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::filesystem::filesystem_error("The file could not be moved", from, to, std::error_code(code, std::generic_category()));
}

std::filesystem::path copyInto(const std::filesystem::path& file, const std::filesystem::path& folder, const std::string& named)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw moveError(errno ? errno : EIO, file, folder);
    CaptureGeometry::CreatedFile out = CaptureGeometry::createFree(named, folder);
    if (out.fd() < 0)
        throw moveError(errno ? errno : EIO, file, folder);
    const std::filesystem::path target = out.path();
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0)
            ok = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    const int code = errno;
    if (!ok || in.bad() || !out.close()) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw moveError(code ? code : EIO, file, target);
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return target;
}

} // namespace

std::filesystem::path privateFolder()
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    const std::string names[] = {"Quillmere", "Quillmere-" + std::to_string(::getuid())};
    for (const std::string& name : names) {
        const auto folder = temporary / name;
        if (usable(folder))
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
    for (long long number = 1; number < 10000; ++number) {
        const auto target = CaptureGeometry::candidate(named, folder, number);
        if (renameNoReplace(file, target) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV)
            return copyInto(file, folder, named);
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the flag: a hard link never replaces either.
            if (::link(file.c_str(), target.c_str()) == 0) {
                ::unlink(file.c_str());
                return target;
            }
            if (errno == EEXIST)
                continue;
            if (errno == EXDEV || errno == EPERM)
                return copyInto(file, folder, named);
        }
        throw moveError(errno, file, target);
    }
    throw moveError(EEXIST, file, folder);
}

} // namespace quillmere::RecordingFiles
