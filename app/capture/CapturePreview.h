#pragma once

#include "app/capture/PreviewButton.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

class FloatingPanel;
class PreviewView;

// The thumbnail that floats in the bottom-left corner after a capture or a
// recording: buttons while the pointer is over it, a double click, the file
// to drag out, and a fade once left alone for a while. Main thread only.
class CapturePreview final : public QObject {
    Q_OBJECT
public:
    using Rows = std::vector<std::vector<PreviewButton>>;

    struct Timing {
        std::chrono::milliseconds lifetime{8000};
        std::chrono::milliseconds fadeIn{180};
        std::chrono::milliseconds fadeOut{150};
    };

    // Hidden until shown. `close` runs before the thumbnail dismisses itself.
    CapturePreview(const QImage& image, double scale, std::optional<std::filesystem::path> fileURL,
                   std::optional<QString> badge, Rows rows, std::vector<PreviewButton> quick,
                   std::function<void()> close, std::function<void()> doubleClick);
    // The screenshot thumbnail: Copy and Save, Annotate and Pin, the quick row.
    CapturePreview(const QImage& image, double scale, std::optional<std::filesystem::path> fileURL,
                   PreviewActions actions);
    // A thumbnail still on screen goes at once.
    ~CapturePreview() override;

    // The size in points for a picture of that point size.
    static QSize panelSize(QSizeF pointSize, int quickButtons, int rows);
    // Tests shorten the times; every later thumbnail uses them.
    static void setTiming(Timing timing);

    FloatingPanel& panel() const { return *panel_; }
    PreviewView& view() const { return *view_; }
    PreviewExtras& extras() const { return *extras_; }
    bool hovering() const { return hovering_; }
    bool dismissed() const { return dismissed_; }

    // Bottom-left of the screen's visible frame, higher per index; fades in
    // and starts the timer.
    void show(const desktop::Screen& screen, int stackIndex);
    // Safe to call more than once; `onClose` hears of the first only.
    void dismiss();

    // Called once, at the dismissal.
    std::function<void()> onClose;

private:
    void setHovering(bool hovering);
    void restartTimer();

    QPointer<FloatingPanel> panel_;
    PreviewView* view_ = nullptr;
    PreviewExtras* extras_ = nullptr; // owned by the panel, which the view draws on
    bool fading_ = false;
    QTimer timer_;
    bool hovering_ = false;
    bool dismissed_ = false;
};

} // namespace quillmere
