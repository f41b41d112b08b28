#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QString;

namespace quillmere {

// Lets a menu item run a closure. The item owns its action object, so the
// closure outlives the code that built the menu.
class MenuAction : public QObject {
    Q_OBJECT
public:
    explicit MenuAction(std::function<void()> action, QObject* parent = nullptr);

    // Builds an item with the (already localised) title and adds it to the menu.
    static QAction* addItem(QMenu& menu, const QString& title, std::function<void()> action);

public slots:
    void run();

private:
    std::function<void()> action_;
};

} // namespace quillmere
