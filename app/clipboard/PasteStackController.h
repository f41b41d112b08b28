#pragma once

#include "core/history/PasteStack.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <chrono>
#include <cstdint>

namespace quillmere {

class ClipboardService;
class FloatingPanel;
class Preferences;

// Paste-stack mode: while on, every copy the history records is queued, and
// each ⌘V the user presses anywhere first puts the next queued entry on the
// pasteboard, so that very ⌘V pastes it. An emptied queue ends the mode a
// moment later with a short message. A small display near the top of the
// screen shows what is queued.
class PasteStackController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds endDelay{300};
    static constexpr QSize hudSize{300, 52};
    static constexpr double hudTopMargin = 12;

    PasteStackController(ClipboardService& service, Preferences& preferences, QObject* parent = nullptr);
    ~PasteStackController() override;

    // Turns the mode on with an empty queue in the chosen order; nothing
    // when it is on already.
    void start(bool showing);
    void stop();
    // For each unmarked ⌘V, inside the tap: writes the next queued entry
    // that still exists. True when the mode was on with something queued.
    bool pasteShortcut();
    // The recording hook: queues the entry while the mode is on.
    void recorded(std::int64_t id);

    bool active() const { return active_; }
    const PasteStack& stack() const { return stack_; }
    int pasted() const { return pasted_; }
    // The display while shown.
    FloatingPanel* hud() const;

signals:
    void activeChanged(bool active);
    void stackChanged();

private:
    void showHud();
    void closeHud();
    void endWhenStillEmpty();

    ClipboardService& service_;
    Preferences& preferences_;
    PasteStack stack_;
    bool active_ = false;
    int pasted_ = 0;
    QPointer<FloatingPanel> hud_;
};

} // namespace quillmere
