#include "platform/desktop/live/LiveWindowList.h"

#include <xcb/res.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace quillmere::desktop {

namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
// Menus and pop-ups that bypass the window manager.
constexpr int overrideRedirectLayer = 101;

// Window types and the layer their windows sit on; ordinary windows,
// dialogs and utility windows share layer 0.
constexpr std::array<std::pair<std::string_view, int>, 12> typeLayers = {{
    {"_NET_WM_WINDOW_TYPE_NORMAL", 0},
    {"_NET_WM_WINDOW_TYPE_DIALOG", 0},
    {"_NET_WM_WINDOW_TYPE_UTILITY", 0},
    {"_NET_WM_WINDOW_TYPE_DESKTOP", -1000},
    {"_NET_WM_WINDOW_TYPE_TOOLBAR", 3},
    {"_NET_WM_WINDOW_TYPE_SPLASH", 3},
    {"_NET_WM_WINDOW_TYPE_DOCK", 20},
    {"_NET_WM_WINDOW_TYPE_NOTIFICATION", 23},
    {"_NET_WM_WINDOW_TYPE_MENU", 101},
    {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", 101},
    {"_NET_WM_WINDOW_TYPE_POPUP_MENU", 101},
    {"_NET_WM_WINDOW_TYPE_TOOLTIP", 102},
}};

int layerFor(xcb::Connection& connection, const std::optional<std::vector<std::uint32_t>>& types, bool overrideRedirect)
{
    if (types)
        for (const std::uint32_t type : *types)
            for (const auto& [name, layer] : typeLayers)
                if (connection.atom(name) == type)
                    return layer;
    return overrideRedirect ? overrideRedirectLayer : 0;
}

// The application's name from WM_CLASS: its second string, the class.
std::string ownerName(xcb::Connection& connection, xcb_window_t window)
{
    const auto found = xcb::property(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024);
    if (!found || found->format != 8)
        return {};
    const std::string both(found->bytes.begin(), found->bytes.end());
    const std::size_t split = both.find('\0');
    if (split == std::string::npos)
        return both;
    std::string className = both.substr(split + 1);
    if (const std::size_t end = className.find('\0'); end != std::string::npos)
        className.resize(end);
    return className;
}

// _NET_WM_PID, else the process the X server knows for the window's client.
std::optional<std::int64_t> ownerPid(xcb::Connection& connection, xcb_window_t window)
{
    if (const auto pid = xcb::values32(connection, window, "_NET_WM_PID", XCB_ATOM_CARDINAL); pid && !pid->empty())
        return (*pid)[0];
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(connection.get(), &xcb_res_id);
    if (!res || !res->present)
        return std::nullopt;
    return xcb::clientProcessId(connection, window);
}

std::optional<double> alphaOf(xcb::Connection& connection, xcb_window_t window, xcb_window_t frame)
{
    for (const xcb_window_t holder : {window, frame})
        if (const auto opacity = xcb::values32(connection, holder, "_NET_WM_WINDOW_OPACITY", XCB_ATOM_CARDINAL);
            opacity && !opacity->empty())
            return static_cast<double>((*opacity)[0]) / 0xFFFFFFFFu;
    return std::nullopt;
}

// The clients from back to front, and whether a window manager listed them.
std::pair<std::vector<xcb_window_t>, bool> clientsBackToFront(xcb::Connection& connection)
{
    if (auto stacking = xcb::values32(connection, connection.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW))
        return {std::vector<xcb_window_t>(stacking->begin(), stacking->end()), true};
    const xcb::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), connection.root()), nullptr));
    if (!tree)
        return {{}, false};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get())), false};
}

} // namespace

std::vector<LiveWindow> readWindowList(xcb::Connection& connection, const LiveDisplays& displays)
{
    connection.discardEvents();
    const auto [clients, managed] = clientsBackToFront(connection);
    std::optional<std::uint32_t> currentDesktop;
    if (const auto current = xcb::values32(connection, connection.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
        current && !current->empty())
        currentDesktop = (*current)[0];

    std::vector<LiveWindow> list;
    for (auto client = clients.rbegin(); client != clients.rend(); ++client) {
        const xcb_window_t window = *client;
        xcb_generic_error_t* error = nullptr;
        const auto attributesCookie = xcb_get_window_attributes(connection.get(), window);
        const auto geometryCookie = xcb_get_geometry(connection.get(), window);
        const auto placeCookie = xcb_translate_coordinates(connection.get(), window, connection.root(), 0, 0);
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection.get(), attributesCookie, &error));
        std::free(std::exchange(error, nullptr));
        const xcb::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection.get(), geometryCookie, &error));
        std::free(std::exchange(error, nullptr));
        const xcb::Reply<xcb_translate_coordinates_reply_t> place(
            xcb_translate_coordinates_reply(connection.get(), placeCookie, &error));
        std::free(std::exchange(error, nullptr));
        if (!attributes || !geometry || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (!managed && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        if (currentDesktop) {
            const auto desktop = xcb::values32(connection, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
            if (desktop && !desktop->empty() && (*desktop)[0] != allDesktops && (*desktop)[0] != *currentDesktop)
                continue;
        }
        QRect frame(place->dst_x, place->dst_y, geometry->width + 2 * geometry->border_width,
            geometry->height + 2 * geometry->border_width);
        if (const auto extents = xcb::values32(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
            extents && extents->size() >= 4)
            frame.adjust(-static_cast<int>((*extents)[0]), -static_cast<int>((*extents)[2]), static_cast<int>((*extents)[1]),
                static_cast<int>((*extents)[3]));

        LiveWindow entry;
        entry.framePixels = frame;
        entry.info.number = window;
        entry.info.layer = layerFor(connection,
            xcb::values32(connection, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM), attributes->override_redirect);
        entry.info.ownerPid = ownerPid(connection, window);
        entry.info.ownerName = ownerName(connection, window);
        entry.info.bounds = displays.toPoints(frame);
        entry.info.alpha = alphaOf(connection, window, managed ? xcb::topLevelOf(connection, window) : window);
        list.push_back(std::move(entry));
    }
    // Higher layers first, the stacking order within a layer.
    std::stable_sort(list.begin(), list.end(), [](const LiveWindow& a, const LiveWindow& b) { return a.info.layer > b.info.layer; });
    return list;
}

} // namespace quillmere::desktop
