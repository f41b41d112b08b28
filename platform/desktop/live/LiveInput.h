#pragma once

#include "platform/desktop/live/InputWorker.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace quillmere::desktop {
class EventTap;
class GlobalKeyMonitor;
class GlobalPointerMonitor;
} // namespace quillmere::desktop

namespace quillmere::desktop::live {

// The GUI thread's side of the X11 input service: it owns the worker,
// keeps the keyboard snapshot the GUI thread uses, and hands what the
// input thread reports to the taps, monitors and hot keys, in order.
class LiveInput final : public QObject, private InputSink {
    Q_OBJECT
public:
    // Nothing on the simulated desktop, in a Wayland session (keys and
    // grabs would reach X11 clients only) or without a reachable X server.
    static LiveInput* shared();
    ~LiveInput() override;

    InputWorker& worker() { return *worker_; }
    // The keyboard now, as the GUI thread last heard of it.
    const KeyMap& keyMap() const { return *keyMap_; }

    void addTap(EventTap* tap);
    void removeTap(EventTap* tap);
    void addKeyMonitor(GlobalKeyMonitor* monitor);
    void removeKeyMonitor(GlobalKeyMonitor* monitor);
    void addPointerMonitor(GlobalPointerMonitor* monitor);
    void removePointerMonitor(GlobalPointerMonitor* monitor);

    using HotKeyHandler = std::function<void(std::uint32_t signature, std::uint32_t id, std::uint32_t time)>;
    void setHotKeyHandler(HotKeyHandler handler) { hotKeyHandler_ = std::move(handler); }

private:
    LiveInput() = default;
    void updateInterest();

    void keyDown(const KeyEvent& event) override;
    void heldKeyDown(const KeyEvent& event, std::uint64_t token) override;
    void hotKeyPressed(std::uint32_t signature, std::uint32_t id, std::uint32_t time) override;
    void pointerDown(int x, int y, bool right) override;
    void pointerMoved(int x, int y) override;
    void keyMapChanged(std::shared_ptr<const KeyMap> map) override;

    void deliverKeyDown(const KeyEvent& event);
    bool deliverHeldKeyDown(const KeyEvent& event);

    std::unique_ptr<InputWorker> worker_;
    std::shared_ptr<const KeyMap> keyMap_;
    // Earlier snapshots, kept so layouts handed out stay valid.
    std::vector<std::shared_ptr<const KeyMap>> retired_;
    std::vector<EventTap*> taps_;
    std::vector<GlobalKeyMonitor*> keyMonitors_;
    std::vector<GlobalPointerMonitor*> pointerMonitors_;
    HotKeyHandler hotKeyHandler_;
    InputInterest interest_;
};

} // namespace quillmere::desktop::live
