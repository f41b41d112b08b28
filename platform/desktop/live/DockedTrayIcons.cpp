#include "platform/desktop/live/DockedTrayIcons.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace quillmere::desktop::live {

namespace {

// Trays nest their sockets a few windows deep; a window manager's frames
// add a couple more.
constexpr int deepestNesting = 12;

// The windows one client creates share the bits above the server's
// resource mask.
std::uint32_t clientBits(xcb_window_t window, std::uint32_t resourceMask)
{
    return window & ~resourceMask;
}

// A reply, its error dropped: a window may vanish while it is read.
template <class T>
xcb::Reply<T> answer(T* reply, xcb_generic_error_t* error)
{
    std::free(error);
    return xcb::Reply<T>(reply);
}

struct Child {
    xcb_window_t window;
    // The parent belongs to the tray and the child to another client.
    bool docked;
};

} // namespace

DockedTray readDockedTray(xcb::Connection& x)
{
    DockedTray tray;
    tray.owner = xcb::selectionOwner(x, "_NET_SYSTEM_TRAY_S" + std::to_string(x.screenNumber()));
    if (tray.owner == XCB_NONE)
        return tray;
    xcb_connection_t* c = x.get();
    const std::uint32_t mask = xcb_get_setup(c)->resource_id_mask;
    const std::uint32_t trayClient = clientBits(tray.owner, mask);

    // Level by level from the root, every request of a level sent before
    // the first answer is read; only viewable windows are entered.
    std::vector<xcb_window_t> level{x.root()};
    std::vector<xcb_window_t> candidates;
    for (int depth = 0; depth < deepestNesting && !level.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> trees;
        trees.reserve(level.size());
        for (const xcb_window_t window : level)
            trees.push_back(xcb_query_tree(c, window));
        std::vector<Child> children;
        for (std::size_t i = 0; i < level.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            const auto tree = answer(xcb_query_tree_reply(c, trees[i], &error), error);
            if (!tree)
                continue;
            const bool parentInTray = level[i] != x.root() && clientBits(level[i], mask) == trayClient;
            const xcb_window_t* list = xcb_query_tree_children(tree.get());
            for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k)
                children.push_back({list[k], parentInTray && clientBits(list[k], mask) != trayClient});
        }
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        attributes.reserve(children.size());
        for (const Child& child : children)
            attributes.push_back(xcb_get_window_attributes(c, child.window));
        level.clear();
        for (std::size_t i = 0; i < children.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            const auto shown = answer(xcb_get_window_attributes_reply(c, attributes[i], &error), error);
            if (!shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || shown->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
                continue;
            (children[i].docked ? candidates : level).push_back(children[i].window);
        }
    }

    // A docked client says so in _XEMBED_INFO; a panel that also manages
    // windows holds ordinary windows too, which carry none.
    const xcb_atom_t embedInfo = x.atom("_XEMBED_INFO");
    struct Asked {
        xcb_get_property_cookie_t info;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t place;
    };
    std::vector<Asked> asked;
    asked.reserve(candidates.size());
    for (const xcb_window_t window : candidates)
        asked.push_back({xcb_get_property(c, 0, window, embedInfo, XCB_ATOM_ANY, 0, 2), xcb_get_geometry(c, window),
            xcb_translate_coordinates(c, window, x.root(), 0, 0)});
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        const auto info = answer(xcb_get_property_reply(c, asked[i].info, &error), std::exchange(error, nullptr));
        const auto geometry = answer(xcb_get_geometry_reply(c, asked[i].geometry, &error), std::exchange(error, nullptr));
        const auto place = answer(xcb_translate_coordinates_reply(c, asked[i].place, &error), error);
        if (!info || info->type == XCB_ATOM_NONE || !geometry || !place || geometry->width == 0 || geometry->height == 0)
            continue;
        tray.icons.push_back({candidates[i], QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)});
    }
    return tray;
}

} // namespace quillmere::desktop::live
