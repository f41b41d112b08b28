#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The app's own status items, registered when they are made, so that they
// are listed among the menu bar's items under their current titles. Main
// thread only.
namespace MenuBarItems {

using TitleSource = std::function<std::optional<std::string>()>;

// One registered item: held weakly, with the source of its title.
struct Own {
    QPointer<QObject> item;
    TitleSource title;
};

// Records the item with its title source. An earlier record of the same
// item, and every record whose item is gone, is dropped first, so the item
// moves to the end. ("register" is a reserved word in C++.)
void registerItem(QObject* item, TitleSource title);

// The records whose items still exist, in registration order.
std::vector<Own> own();

} // namespace MenuBarItems
} // namespace quillmere
