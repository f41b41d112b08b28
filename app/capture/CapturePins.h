#pragma once

#include "core/support/ImageCodec.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <vector>

namespace quillmere {

class CaptureController;
class FloatingPanel;
class PinnedImage;

// The capture controller's pinned pictures: made, wired back to the
// controller, centred on the screen under the pointer, and closed all at
// once. Main thread.
class CapturePins final : public QObject {
public:
    using Png = image::Bytes;
    // Offers a PNG to save where the user chooses.
    using SaveWithPanel = std::function<void(const Png& png)>;

    explicit CapturePins(CaptureController& controller);
    ~CapturePins() override;

    void setSaveWithPanel(SaveWithPanel save) { saveWithPanel_ = std::move(save); }

    PinnedImage& pin(const QImage& picture, double scale);
    void closeAll();
    // In pinning order.
    const std::vector<PinnedImage*>& pins() const { return pins_; }
    std::vector<FloatingPanel*> panelsForTesting() const;

private:
    CaptureController& controller_;
    std::vector<PinnedImage*> pins_;
    SaveWithPanel saveWithPanel_;
};

} // namespace quillmere
