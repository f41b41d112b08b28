#pragma once

#include <QObject>

namespace quillmere::desktop {

// Tells when the X server the app shows on goes away (a crashed server,
// the end of the session), so the app can end as it does when asked to:
// history closed, lock let go, status 0. Left alone, Qt ends the process
// from inside its event loop instead, with status 1 and nothing closed;
// while this object lives, that is held off. From its making on, Xlib no
// longer ends the process when a call finds the display broken. Nothing on
// the simulated desktop. One object, on the main thread.
class DisplayLoss : public QObject {
    Q_OBJECT

public:
    explicit DisplayLoss(QObject* parent = nullptr);
    ~DisplayLoss() override;

    // Whether the X connection of the app's windows has broken.
    static bool displayGone();

signals:
    // Once, from the event loop, when the display has gone.
    void lost();

private:
    struct Source;
    Source* source_ = nullptr;
    bool told_ = false;
};

} // namespace quillmere::desktop
