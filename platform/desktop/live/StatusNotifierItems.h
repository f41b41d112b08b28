#pragma once

#include "platform/desktop/MenuBarExtras.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QImage>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere::desktop::live {

// The tray items other programs publish as StatusNotifierItems through the
// watcher on the session bus, read all at once within one deadline.
class StatusNotifierItems {
public:
    explicit StatusNotifierItems(QDBusConnection bus);

    struct Item {
        std::int64_t pid = 0;
        std::string service;
        std::string path;
        std::optional<std::string> title;
        std::optional<std::string> toolTipTitle;
        std::optional<std::string> toolTipText;
        bool isMenu = false;
        // Its own picture: IconPixmap's bitmaps, IconName.
        std::vector<QImage> pixmaps;
        std::optional<std::string> iconName;
    };

    // Every registered item that answered within the deadline, in the
    // watcher's order; empty without a bus or a watcher.
    std::vector<Item> read(int deadlineMilliseconds = MenuBarExtras::answerDeadlineMilliseconds) const;
    // The processes of the registered items, without reading the items.
    std::set<std::int64_t> processes(int deadlineMilliseconds = MenuBarExtras::answerDeadlineMilliseconds) const;

    // The items as extras by process: numbered by their order within the
    // process, in nominal square slots from the screen's right edge.
    static std::map<std::int64_t, std::vector<ExtraElement>> asExtras(const std::vector<Item>& items, double screenRight,
        double thickness);

    // Activates the item at the point, or opens its menu when the item is
    // only a menu; does not wait for the answer.
    bool press(const ExtraElement& element, int x, int y) const;

private:
    // The watcher's "service/path" entries; empty without one.
    QStringList registered(QElapsedTimer& clock, int deadline) const;
    QDBusPendingCall askProcess(const QString& service, int timeout) const;

    QDBusConnection bus_;
};

} // namespace quillmere::desktop::live
