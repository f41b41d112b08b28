#include "platform/foundation/FolderBookmark.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace quillmere::folder_bookmark {

namespace {

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

std::optional<Identity> folderIdentity(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return Identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace

std::optional<PropertyData> create(const std::filesystem::path& folder)
{
    if (!folder.is_absolute())
        return std::nullopt;
    const auto identity = folderIdentity(folder);
    if (!identity)
        return std::nullopt;
    const nlohmann::json bookmark{{"path", folder.string()}, {"device", identity->device}, {"inode", identity->inode}};
    const std::string text = bookmark.dump();
    return PropertyData(text.begin(), text.end());
}

std::optional<Resolved> resolve(const PropertyData& data)
{
    const auto bookmark = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (!bookmark.is_object() || !bookmark.contains("path") || !bookmark["path"].is_string())
        return std::nullopt;
    const std::filesystem::path folder = bookmark["path"].get<std::string>();
    if (!folder.is_absolute())
        return std::nullopt;
    const auto identity = folderIdentity(folder);
    if (!identity)
        return std::nullopt;
    const auto device = bookmark.value("device", nlohmann::json());
    const auto inode = bookmark.value("inode", nlohmann::json());
    const bool same = device.is_number_unsigned() && inode.is_number_unsigned()
        && device.get<std::uint64_t>() == identity->device && inode.get<std::uint64_t>() == identity->inode;
    return Resolved{folder, !same};
}

} // namespace quillmere::folder_bookmark
