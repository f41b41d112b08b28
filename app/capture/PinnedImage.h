#pragma once

#include "app/capture/LiveText.h"
#include "platform/desktop/Screens.h"
#include "platform/media/CodeReader.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quillmere {

class FloatingPanel;
class PinView;

// A picture kept floating above every window: moved by dragging, zoomed by
// the wheel, made translucent, clicked through, its text selected and
// copied, its codes opened, and copied, saved or annotated from its menu.
// Main thread; reading text and codes runs on workers.
class PinnedImage final : public QObject {
    Q_OBJECT
public:
    static constexpr double minZoom = 0.2;
    static constexpr double maxZoom = 4;
    static constexpr int listedCodes = 3;
    static constexpr int codeTitleLength = 40;

    // Hidden; the owner places and shows the panel.
    PinnedImage(const QImage& image, double scale);
    ~PinnedImage() override;

    // The size at zoom 1: the point size shrunk into 70 % of the main
    // screen's visible frame (1000 × 700 without a screen).
    static QSize baseSizeFor(QSizeF pointSize, const std::optional<desktop::Screen>& screen);

    FloatingPanel& panel() const { return *panel_; }
    PinView& view() const { return *view_; }
    const QImage& image() const { return image_; }
    double scale() const { return scale_; }
    QSize baseSize() const { return baseSize_; }
    double zoom() const { return zoom_; }
    bool clickThrough() const { return clickThrough_; }
    bool watchingOption() const { return optionTimer_.isActive(); }
    const std::optional<std::vector<CodeReader::Code>>& codes() const { return codes_; }
    const std::optional<LiveText>& analysis() const { return analysis_; }

    // Zoom by a relative amount, about the panel's centre.
    void resize(double by);
    // A new context menu on every call.
    std::unique_ptr<QMenu> menu();
    void setClickThrough(bool on);
    void close();
    // Stops watching the Alt key (closing all pins does this first).
    void stopWatchingOption() { watchOption(false); }
    // Whether Alt is held now; tests replace it.
    std::function<bool()> optionHeld;

    // The owner's; each takes the picture.
    std::function<void(const QImage&)> copy = [](const QImage&) {};
    std::function<void(const QImage&)> save = [](const QImage&) {};
    std::function<void(const QImage&)> annotate = [](const QImage&) {};
    std::function<void()> onClose;

    void setCodesForTesting(std::vector<CodeReader::Code> codes) { codes_ = std::move(codes); }
    void setAnalysisForTesting(LiveText text) { analysis_ = std::move(text); }
    // Lets the workers finish; their results still wait for the event loop.
    static void waitForTesting();

private:
    void applyMouse(bool grabbable);
    void watchOption(bool on);
    void startLiveText();

    QImage image_;
    double scale_;
    QSize baseSize_;
    QPointer<FloatingPanel> panel_;
    PinView* view_ = nullptr;
    double zoom_ = 1;
    std::optional<LiveText> analysis_;
    std::optional<std::vector<CodeReader::Code>> codes_;
    bool clickThrough_ = false;
    QTimer optionTimer_;
};

} // namespace quillmere
