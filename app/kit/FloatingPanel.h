#pragma once

#include "platform/desktop/Geometry.h"

#include <QRegion>
#include <QWidget>

#include <optional>

namespace quillmere {

// The borderless panel behind every small floating surface: it floats above
// ordinary windows, stays when the app is in the background, never makes
// the app the front application (not when shown, not when clicked) and yet
// can become the key window to take keystrokes. Closing it only hides it.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    // Window levels, as the platform numbers them.
    static constexpr int floatingLevel = 3;
    static constexpr int statusLevel = 25;

    // A hidden panel of the given size in points.
    explicit FloatingPanel(QSize size);

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool shadow);
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    // Clicks then pass through to whatever lies below.
    void setIgnoresMouseEvents(bool ignore);
    // Where the content can be hit, in the panel's points; presses elsewhere
    // reach the window below. None: the whole panel.
    void setHitRegion(const std::optional<QRegion>& region);
    const std::optional<QRegion>& hitRegion() const { return hitRegion_; }
    // What the content paints. Without a compositing manager clear pixels
    // would paint black, so there the window is clipped to it.
    void setPaintedRegion(const std::optional<QRegion>& region);

    // Replaces the content, which fills the panel.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return content_; }

    // Frame in global points, y up.
    desktop::Rect frame() const;
    void setFrameOrigin(desktop::Point origin);

    // Shows the panel in front without activating the app.
    void orderFrontRegardless();
    void orderOut();
    bool canBecomeKey() const { return true; }
    // Takes keystrokes without making the app front.
    void makeKey();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyInputRegion(bool again = false);
    void applyPaintedRegion();

    QWidget* content_ = nullptr;
    int level_ = floatingLevel;
    bool hasShadow_ = true;
    bool ignoresMouseEvents_ = false;
    std::optional<QRegion> hitRegion_;
    std::optional<QRegion> paintedRegion_;
    // What the window server was last told; unset until the first shaping.
    std::optional<std::optional<QRegion>> appliedInput_;
    bool compositing_ = true;
    // The mask is the painted region's, set here.
    bool clipped_ = false;
};

} // namespace quillmere
