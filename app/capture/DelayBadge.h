#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace quillmere {

// The countdown badge: a dark disc, a white ring that empties as the seconds
// pass, and the seconds still to wait.
class DelayBadge final : public QWidget {
public:
    DelayBadge(int total, QWidget* parent = nullptr);

    // Shows the new count; the ring runs down to it over `animation`.
    void setSeconds(int seconds, int animationMs);
    int seconds() const { return seconds_; }
    int total() const { return total_; }
    // The drawn share of the ring, 0…1.
    double ring() const { return ring_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int seconds_;
    int total_;
    double ring_ = 1;
    QVariantAnimation ringAnimation_;
};

} // namespace quillmere
