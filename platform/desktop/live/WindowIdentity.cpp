#include "platform/desktop/live/WindowIdentity.h"


#include <QImage>
#include <QPixmap>

#include <xcb/res.h>

#include <filesystem>
#include <fstream>

namespace quillmere::desktop::live {

namespace {

// Icons larger than this many pixels a side are skipped.
constexpr std::uint32_t largestIcon = 512;

} // namespace

WindowReader::WindowReader(xcb::Connection& connection)
    : connection_(connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.get(), &xcb_res_id);
    if (extension && extension->present) {
        const xcb::Reply<xcb_res_query_version_reply_t> version(
            xcb_res_query_version_reply(connection.get(), xcb_res_query_version(connection.get(), 1, 2), nullptr));
        resources_ = version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    }
    if (!resources_)
        xcb::log.info("X11: no X-Resource 1.2; process ids come from _NET_WM_PID alone");
}

std::optional<WindowIdentity> WindowReader::identify(xcb_window_t window)
{
    const auto classes = xcb::property(connection_, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 4096);
    const auto pid = xcb::values32(connection_, window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    WindowIdentity identity;
    if (classes && classes->format == 8) {
        const std::string both(classes->bytes.begin(), classes->bytes.end());
        identity.wmInstance = both.substr(0, both.find('\0'));
        const std::size_t second = both.find('\0');
        if (second != std::string::npos)
            identity.wmClass = both.substr(second + 1, both.find('\0', second + 1) - second - 1);
    }
    identity.pid = pid && !pid->empty() ? (*pid)[0] : pidFromResources(window);
    if (auto title = xcb::text(connection_, window, "_NET_WM_NAME"))
        identity.title = std::move(*title);
    else
        identity.title = xcb::text(connection_, window, "WM_NAME").value_or("");
    if (!classes && !pid && identity.pid == 0) {
        // Nothing at all: make sure the window still exists.
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_.get(), xcb_get_window_attributes(connection_.get(), window), nullptr));
        if (!attributes)
            return std::nullopt;
    }
    return identity;
}

std::int64_t WindowReader::pidFromResources(xcb_window_t window)
{
    if (!resources_)
        return 0;
    return xcb::clientProcessId(connection_, window).value_or(0);
}

QIcon WindowReader::icon(xcb_window_t window)
{
    const auto values = xcb::values32(connection_, window, "_NET_WM_ICON", XCB_ATOM_CARDINAL);
    QIcon icon;
    if (!values)
        return icon;
    // width, height, then width × height ARGB pixels, repeated.
    std::size_t at = 0;
    while (at + 2 <= values->size()) {
        const std::uint32_t width = (*values)[at];
        const std::uint32_t height = (*values)[at + 1];
        at += 2;
        if (width == 0 || height == 0 || width > largestIcon || height > largestIcon
            || values->size() - at < std::size_t{width} * height)
            break;
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
            for (std::uint32_t x = 0; x < width; ++x)
                line[x] = (*values)[at + y * width + x];
        }
        at += std::size_t{width} * height;
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

std::vector<xcb_window_t> WindowReader::clients()
{
    if (const auto list = xcb::values32(connection_, connection_.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        return {list->begin(), list->end()};
    std::vector<xcb_window_t> windows;
    const xcb::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), connection_.root()), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_.get(), xcb_get_window_attributes(connection_.get(), children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (xcb::property(connection_, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 4096))
            windows.push_back(children[i]);
    }
    return windows;
}

std::string programOf(std::int64_t pid)
{
    if (pid <= 0)
        return {};
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error)
        return exe.filename().string();
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace quillmere::desktop::live
