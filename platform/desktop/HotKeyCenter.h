#pragma once

#include <QObject>

#include <cstdint>

namespace quillmere::desktop {

// Global hot keys: a chord registered under a four-character signature and a
// number fires wherever the keyboard focus is.
class HotKeyCenter : public QObject {
    Q_OBJECT
public:
    static HotKeyCenter& shared();

    // False when the chord is taken (by another application or already by
    // this one) or cannot be grabbed.
    virtual bool registerHotKey(int keyCode, std::uint32_t carbonModifiers, std::uint32_t signature, std::uint32_t id) = 0;
    virtual void unregisterHotKey(std::uint32_t signature, std::uint32_t id) = 0;

signals:
    // Emitted on the GUI thread once per press of a registered chord (held
    // keys repeating do not fire again). The time is the press's X server
    // time, for activating a window with it; 0 where the session has none.
    void pressed(quint32 signature, quint32 id, quint32 time);
};

} // namespace quillmere::desktop
