#pragma once

#include "app/base/Timers.h"
#include "core/capture/KeystrokeLog.h"
#include "platform/desktop/Geometry.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace quillmere {

class FloatingPanel;

namespace desktop {
class GlobalKeyMonitor;
class GlobalPointerMonitor;
class LocalKeyMonitor;
} // namespace desktop

// Draws click rings and the key caption; its window is shaped to them.
class OverlayView final : public QWidget {
public:
    OverlayView(QSize size, Timers& timers, bool reduceMotion);

    // A ring at a view point (y down) that grows and fades out.
    void ripple(QPointF at, QColor colour);
    // The newest chunks, joined by two spaces, that fit the width.
    QString fitting(const std::vector<std::string>& chunks) const;
    void setKeys(const QString& text);
    const QString& keysText() const { return keysText_; }
    int rippleCount() const { return static_cast<int>(ripples_.size()); }
    double rippleDuration() const { return reduceMotion_ ? 0.3 : 0.6; }
    // The caption's capsule; empty while none shows.
    QRectF pillRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Ripple {
        QPointF at;
        QColor colour;
        double start;
        Timers::Token removal;
    };
    void reshape();

    Timers& timers_;
    bool reduceMotion_;
    QString keysText_;
    std::vector<std::shared_ptr<Ripple>> ripples_;
    QTimer* animation_;
};

// The click and key overlay over a recorded area: the one window of this
// app that the movie shows.
class RecordingOverlay {
public:
    struct Options {
        bool clicks = false;
        bool keys = false;
        friend bool operator==(const Options&, const Options&) = default;
    };

    // `frame` in global points (y up). The window is not shown yet.
    RecordingOverlay(desktop::Rect frame, Options options, Timers& timers, bool reduceMotion = false);
    ~RecordingOverlay();

    void start();
    void stop();
    void showClick(desktop::Point at, bool right);
    void show(int keyCode, const std::string& characters, KeystrokeLog::Modifiers modifiers);

    const Options& options() const { return options_; }
    QWidget* window() const;
    OverlayView* view() const { return view_; }
    const KeystrokeLog& log() const { return log_; }
    int monitorCount() const;

    static constexpr std::chrono::milliseconds captionLife{1600};

private:
    std::unique_ptr<FloatingPanel> window_;
    OverlayView* view_;
    Options options_;
    Timers& timers_;
    KeystrokeLog log_;
    Timers::Token fade_;
    std::unique_ptr<desktop::GlobalPointerMonitor> pointer_;
    std::unique_ptr<desktop::GlobalKeyMonitor> keys_;
    std::unique_ptr<desktop::LocalKeyMonitor> localKeys_;
};

} // namespace quillmere
