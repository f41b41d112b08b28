#pragma once

#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/SyntheticEvents.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quillmere::desktop {

// Sees every key-down the app's own windows receive, before they do (and
// before menu key equivalents). The handler returns true to consume the
// event. Removed when the object goes.
class LocalKeyMonitor final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const KeyEvent& event, QWidget* window)>;

    explicit LocalKeyMonitor(Handler handler);
    ~LocalKeyMonitor() override;

    // Stops watching at once; safe from inside the handler.
    void remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Asked {
        QPointer<QObject> receiver;
        int key;
        int modifiers;
        quint64 timestamp;
        bool consumed;
    };
    Handler handler_;
    // A key the handler already saw as a shortcut override, so its press
    // that follows is not handled twice.
    std::optional<Asked> asked_;
};

// Observes key-downs sent to other applications, none while another
// client holds the keyboard (secure entry). Inactive where the session
// cannot watch other applications' keys.
class GlobalKeyMonitor {
public:
    using Handler = std::function<void(const KeyEvent& event)>;

    explicit GlobalKeyMonitor(Handler handler);
    ~GlobalKeyMonitor();
    GlobalKeyMonitor(const GlobalKeyMonitor&) = delete;
    GlobalKeyMonitor& operator=(const GlobalKeyMonitor&) = delete;

    bool isActive() const { return active_; }
    void deliver(const KeyEvent& event) const { handler_(event); }

private:
    Handler handler_;
    bool active_ = false;
};

// A keyboard tap of the login session, placed at the head: it sees every
// key-down (none while another client holds the keyboard) and hears left
// and right clicks. Where the session lets a tap hold keys, it sees each
// key-down before any application and may swallow it (the handler returns
// false); an X11 session holds only the chords named with holdChord(), and
// lets the others pass while the handler hears of them.
class EventTap {
public:
    using KeyHandler = std::function<bool(const KeyEvent& event)>;
    using PointerHandler = std::function<void()>;
    // Why the session switched the tap off; it hears nothing until enabled.
    enum class Notice { disabledByTimeout, disabledByUserInput };
    using NoticeHandler = std::function<void(Notice notice)>;

    EventTap(KeyHandler onKeyDown, PointerHandler onPointerDown);
    ~EventTap();
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    // False when the session refused the tap.
    bool isActive() const { return active_; }
    bool keyDown(const KeyEvent& event) const { return onKeyDown_(event); }
    void pointerDown() const { onPointerDown_(); }

    // The session's notices; the handler may enable the tap again at once.
    void setNoticeHandler(NoticeHandler handler) { onNotice_ = std::move(handler); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The session switching the tap off, as when its handlers take too long.
    void disable(Notice notice);

    // Key-downs of this chord (Lock and NumLock aside) reach their
    // application only after the handler ran, and never when it returns
    // false; when the handler takes longer than 200 ms the key goes on
    // anyway. False when the chord cannot be held (another client grabbed
    // it, or the tap is inactive). Released with the tap.
    bool holdChord(int keyCode, ModifierFlags modifiers);
    // The chord's key-downs go straight on again; nothing when not held.
    void releaseChord(int keyCode, ModifierFlags modifiers);

private:
    struct Chord {
        int keyCode;
        ModifierFlags modifiers;
    };
    KeyHandler onKeyDown_;
    PointerHandler onPointerDown_;
    NoticeHandler onNotice_;
    bool active_ = false;
    bool enabled_ = true;
    std::vector<Chord> held_;
};

} // namespace quillmere::desktop
