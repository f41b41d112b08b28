#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {

// Frames in this header are y down: global points whose origin is the top
// left of the first screen, as menu bar items are measured.

// The picture an item publishes of itself: bitmaps at the sizes it offers,
// else a name in the icon theme.
struct ItemPicture {
    std::vector<QImage> bitmaps;
    std::optional<std::string> iconName;

    bool empty() const { return bitmaps.empty() && !iconName; }
};

// One item of another application's menu bar extras, as that application
// describes it to assistive technology.
struct ExtraElement {
    std::optional<std::string> description;
    std::optional<std::string> title;
    std::optional<std::string> help;
    // Absent when the application publishes no position or no size.
    std::optional<Rect> frame;
    // Finds the element again for a press.
    std::string handle;
    // Names the owner when the workspace does not know its process.
    std::optional<std::string> ownerName;
    ItemPicture picture{};
};

// One entry of the window server's list of all windows.
struct WindowDescription {
    std::optional<std::uint32_t> number;
    int layer = 0;
    std::optional<std::int64_t> ownerPid;
    std::optional<std::string> ownerName;
    std::optional<std::string> name;
    // Absent when the window tells no size.
    std::optional<Rect> bounds;
    // The owner's application identifier, where the window server can tell
    // it without the workspace (an X11 tray's docked icons).
    std::optional<std::string> ownerIdentifier;
};

// Other applications' menu bar items: read, pressed and placed.
class MenuBarExtras {
public:
    virtual ~MenuBarExtras() = default;

    static MenuBarExtras& shared();

    // The window layer status items live on.
    static constexpr int statusWindowLayer = 25;
    // How long one read may wait for the applications to answer.
    static constexpr int answerDeadlineMilliseconds = 250;

    // The extras of those applications, by process id; an application that
    // has none, or does not answer in time, is left out. Where the desktop
    // cannot ask by process, every process's extras come back.
    virtual std::map<std::int64_t, std::vector<ExtraElement>> extras(const std::vector<std::int64_t>& pids) = 0;
    // Performs the element's press action; false when it cannot.
    virtual bool press(std::int64_t pid, const ExtraElement& element) = 0;
    // Every window, status items among them; empty when the server gives no list.
    virtual std::vector<WindowDescription> windowList() = 0;
    // Whether the window list holds items the extras never list (an X11
    // tray's docked icons beside the StatusNotifierItems): then a listing
    // takes both instead of falling back from one to the other.
    virtual bool windowListAddsToExtras() const { return false; }
    // The camera housing at the top of the screen, when it has one.
    virtual std::optional<Rect> notch(const Screen& screen) = 0;
    // Whether the desktop asks for less motion.
    virtual bool reducedMotion() const = 0;
};

namespace screens {
// Between global points (y up) and the y-down points of menu bar items,
// measured from the top of the first screen.
Rect topDown(const Rect& rect);
Point topDown(Point point);
Point fromTopDown(Point point);
} // namespace screens

} // namespace quillmere::desktop
