#pragma once

#include "app/base/HotKey.h"
#include "app/base/ShortcutAction.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

class RecorderWindow;
class UserDefaults;

namespace desktop {
class LocalKeyMonitor;
struct KeyEvent;
} // namespace desktop

// The app's registry of global hot keys: registers each action's chord
// (stored, default or none), reports refusals and records new chords.
class ShortcutCenter : public QObject {
    Q_OBJECT
public:
    // Over the app's standard user defaults.
    ShortcutCenter();
    explicit ShortcutCenter(UserDefaults& defaults);
    ~ShortcutCenter() override;

    // The hot keys now registered; removing one unregisters it.
    std::map<ShortcutAction, std::unique_ptr<HotKey>> registered;
    // What each action does; an action without a handler is never registered.
    std::map<ShortcutAction, std::function<void()>> handlers;

    // Registers every action from scratch; returns the refused ones in order.
    std::vector<ShortcutAction> registerAll();
    // Registers the actions that have no hot key yet; refusals are ignored.
    void registerMissing();
    // Opens the recorder for the action; done runs once when it ends.
    void record(ShortcutAction action, std::function<void()> done);

    // The open recorder window, if any.
    QWidget* window() const;

    // The chord the action should have: stored, else default; none when off.
    std::optional<Shortcut> chord(ShortcutAction action) const;

private:
    bool registerAction(ShortcutAction action);
    std::unique_ptr<HotKey> makeHotKey(ShortcutAction action, const Shortcut& chord);
    void close();
    void windowWillClose(RecorderWindow* window);
    bool recorderKeyDown(const desktop::KeyEvent& event, ShortcutAction action, const std::optional<Shortcut>& previous);

    UserDefaults& defaults_;
    QPointer<RecorderWindow> window_;
    std::unique_ptr<desktop::LocalKeyMonitor> monitor_;
    std::function<void()> finish_;
    std::optional<ShortcutAction> recording_;
};

} // namespace quillmere
