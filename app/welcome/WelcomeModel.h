#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace quillmere {

namespace desktop {
class Permissions;
}

// The Welcome window's permission state: refreshed before each showing and
// once a second while the window is on screen.
class WelcomeModel : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit WelcomeModel(QObject* parent = nullptr);
    WelcomeModel(desktop::Permissions& permissions, Clock clock, QObject* parent = nullptr);

    bool screen() const { return screen_; }
    bool accessibility() const { return accessibility_; }
    bool suggestReopen() const { return suggestReopen_; }
    std::optional<std::chrono::steady_clock::time_point> askedAt() const { return askedAt_; }

    // Re-reads all three values and announces them, changed or not.
    void refresh();
    // Starts the one-second refresh, replacing a running one.
    void watch();
    void stopWatching();
    bool watching() const { return timer_ != nullptr; }

    // The rows' buttons; each answers whether the permission is there now.
    bool allowScreenRecording();
    bool allowAccessibility();

signals:
    void changed();

private:
    desktop::Permissions& permissions_;
    Clock clock_;
    bool screen_ = false;
    bool accessibility_ = false;
    bool suggestReopen_ = false;
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    QTimer* timer_ = nullptr;
};

} // namespace quillmere
