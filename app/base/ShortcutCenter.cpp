#include "app/base/ShortcutCenter.h"

#include "app/base/L.h"
#include "app/base/RecorderWindow.h"
#include "app/base/StandardDefaults.h"
#include "core/support/TextCase.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/Workspace.h"

#include <QMessageBox>

#include <utility>

namespace quillmere {

namespace {

using namespace desktop;

void showRefusal(const Shortcut& chord)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    // The sentence stays English, as it always has.
    alert.setText(QString::fromStdString(chord.display()) + " is already used by another app.");
    alert.setInformativeText(L("Choose another combination."));
    alert.exec();
}

} // namespace

ShortcutCenter::ShortcutCenter()
    : ShortcutCenter(standardUserDefaults())
{
}

ShortcutCenter::ShortcutCenter(UserDefaults& defaults)
    : defaults_(defaults)
{
}

ShortcutCenter::~ShortcutCenter()
{
    if (monitor_)
        monitor_->remove();
    if (window_) {
        RecorderWindow* window = window_;
        window_ = nullptr;
        delete window;
    }
}

std::optional<Shortcut> ShortcutCenter::chord(ShortcutAction action) const
{
    const Shortcut::Stored stored = Shortcut::saved(defaults_, shortcut_action::defaultsKey(action));
    if (!stored)
        return shortcut_action::defaultShortcut(action);
    return *stored;
}

std::unique_ptr<HotKey> ShortcutCenter::makeHotKey(ShortcutAction action, const Shortcut& chord)
{
    return HotKey::create(chord, handlers.at(action));
}

std::vector<ShortcutAction> ShortcutCenter::registerAll()
{
    // Everything goes first, so a chord moved between actions registers in one pass.
    registered.clear();
    std::vector<ShortcutAction> refused;
    for (ShortcutAction action : shortcut_action::available()) {
        const auto wanted = chord(action);
        if (!wanted || !handlers.contains(action))
            continue;
        if (auto hotKey = makeHotKey(action, *wanted))
            registered[action] = std::move(hotKey);
        else
            refused.push_back(action);
    }
    return refused;
}

void ShortcutCenter::registerMissing()
{
    for (ShortcutAction action : shortcut_action::available()) {
        if (registered.contains(action) || !handlers.contains(action))
            continue;
        const auto wanted = chord(action);
        if (!wanted)
            continue;
        if (auto hotKey = makeHotKey(action, *wanted))
            registered[action] = std::move(hotKey);
    }
}

bool ShortcutCenter::registerAction(ShortcutAction action)
{
    registered.erase(action);
    const auto wanted = chord(action);
    if (!wanted || !handlers.contains(action))
        return true;
    auto hotKey = makeHotKey(action, *wanted);
    if (!hotKey)
        return false;
    registered[action] = std::move(hotKey);
    return true;
}

void ShortcutCenter::record(ShortcutAction action, std::function<void()> done)
{
    // A recording in progress ends first; its action gets its hot key back
    // from its stored or default chord, so it is never left without one.
    const std::optional<ShortcutAction> interrupted = recording_;
    close();
    if (interrupted)
        registerAction(*interrupted);

    finish_ = std::move(done);
    recording_ = action;

    auto* window = new RecorderWindow(QString::fromStdString(shortcut_action::title(action)));
    connect(window, &RecorderWindow::closing, this, &ShortcutCenter::windowWillClose);
    window_ = window;

    Workspace::shared().activateSelf();
    window->show();
    window->raise();
    window->activateWindow();

    const std::optional<Shortcut> previous = chord(action);
    // Its own hot key must not fire while the user presses chords here.
    registered.erase(action);

    monitor_ = std::make_unique<LocalKeyMonitor>(
        [center = QPointer<ShortcutCenter>(this), action, previous](const KeyEvent& event, QWidget* eventWindow) {
            if (!center || !center->window_ || eventWindow != center->window_.data() || !event.isDown())
                return false;
            return center->recorderKeyDown(event, action, previous);
        });
}

bool ShortcutCenter::recorderKeyDown(const KeyEvent& event, ShortcutAction action, const std::optional<Shortcut>& previous)
{
    const std::string key = shortcut_action::defaultsKey(action);
    const ModifierFlags flags = event.modifiers & modifier::chordMask;

    if (event.keyCode == keycode::escape && flags == 0) {
        Shortcut::save(defaults_, previous, key);
        registerAction(action);
        close();
        return true;
    }
    if ((event.keyCode == keycode::deleteKey || event.keyCode == keycode::forwardDelete) && flags == 0) {
        Shortcut::save(defaults_, std::nullopt, key);
        registerAction(action);
        close();
        return true;
    }
    const std::string typed = text::lowercased(event.charactersIgnoringModifiers);
    const Shortcut recorded{event.keyCode, flags, typed};
    // What was pressed stays in sight, also when it is refused below.
    window_->showChord(QString::fromStdString(recorded.display()));
    if ((flags & (modifier::control | modifier::option | modifier::command)) == 0 || typed.empty()) {
        sound::beep();
        return true;
    }
    Shortcut::save(defaults_, recorded, key);
    if (registerAction(action)) {
        close();
        return true;
    }
    Shortcut::save(defaults_, previous, key);
    registerAction(action);
    showRefusal(recorded);
    return true;
}

void ShortcutCenter::close()
{
    if (monitor_) {
        monitor_->remove();
        monitor_.release()->deleteLater(); // may be running its handler now
    }
    if (RecorderWindow* window = window_) {
        window_ = nullptr;
        window->close();
        window->deleteLater();
    }
    recording_.reset();
    if (auto done = std::exchange(finish_, nullptr))
        done();
}

void ShortcutCenter::windowWillClose(RecorderWindow* window)
{
    if (!window_ || window != window_.data())
        return;
    window_ = nullptr;
    registerMissing();
    close();
    window->deleteLater();
}

QWidget* ShortcutCenter::window() const
{
    return window_.data();
}

} // namespace quillmere
