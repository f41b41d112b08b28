#pragma once

#include "app/kit/FloatingPanel.h"

namespace quillmere {

// The borderless window of the history list: 760 × 480 points, above
// ordinary windows and panels, on every desktop, taking the keyboard
// without making the app the front application; dragged by its
// background. Never closed, only hidden and shown again.
class ClipboardPanel final : public FloatingPanel {
    Q_OBJECT
public:
    static constexpr QSize contentSize{760, 480};
    static constexpr int modalPanelLevel = 8;
    static constexpr double cornerRadius = 14;

    ClipboardPanel();

    bool canBecomeMain() const { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace quillmere
