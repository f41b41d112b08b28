#pragma once

namespace quillmere {

// How a change of the shelf's or the hidden-items ribbon's state is to be
// shown: at once, along an ease curve, or as a damped spring. Views run it;
// the state only carries it.
struct ShelfAnimation {
    enum class Curve { none, spring, easeIn, easeOut, easeInOut };

    Curve curve = Curve::none;
    // The spring's response, or the curve's length, in seconds.
    double seconds = 0;
    double damping = 1;
    double delay = 0;

    static constexpr ShelfAnimation spring(double response, double damping) { return {Curve::spring, response, damping, 0}; }
    static constexpr ShelfAnimation easeIn(double seconds) { return {Curve::easeIn, seconds, 1, 0}; }
    static constexpr ShelfAnimation easeOut(double seconds) { return {Curve::easeOut, seconds, 1, 0}; }
    static constexpr ShelfAnimation easeInOut(double seconds) { return {Curve::easeInOut, seconds, 1, 0}; }
    constexpr ShelfAnimation delayed(double by) const
    {
        ShelfAnimation copy = *this;
        copy.delay = by;
        return copy;
    }

    // The way from start (0) to end (1) `elapsed` seconds after the change;
    // a spring may overshoot 1 on the way.
    double progress(double elapsed) const;
    // Whether it is still moving `elapsed` seconds after the change.
    bool running(double elapsed) const;

    bool operator==(const ShelfAnimation&) const = default;
};

// A number moving from one value to another along an animation.
struct Tween {
    double from = 0;
    double to = 0;
    double start = 0;
    ShelfAnimation animation;

    double value(double now) const;
    bool running(double now) const { return animation.running(now - start); }
    // Heads for `target` from wherever it is now.
    void retarget(double target, double now, const ShelfAnimation& by);
};

} // namespace quillmere
