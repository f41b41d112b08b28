#include "app/kit/ShelfAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmere {

namespace {

double springStep(double response, double damping, double t)
{
    const double omega = 2 * std::numbers::pi / std::max(response, 0.01);
    if (damping >= 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double decay = damping * omega;
    const double wobble = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * t) * (std::cos(wobble * t) + decay / wobble * std::sin(wobble * t));
}

// Long enough for the spring to be within a thousandth of its end.
double springSettle(double response, double damping)
{
    const double omega = 2 * std::numbers::pi / std::max(response, 0.01);
    return 7.0 / (std::min(damping, 1.0) * omega);
}

} // namespace

double ShelfAnimation::progress(double elapsed) const
{
    const double t = elapsed - delay;
    if (curve == Curve::none)
        return 1;
    if (t <= 0)
        return 0;
    if (curve == Curve::spring)
        return t >= springSettle(seconds, damping) ? 1 : springStep(seconds, damping, t);
    const double x = seconds <= 0 ? 1 : std::min(1.0, t / seconds);
    switch (curve) {
    case Curve::easeIn: return x * x * x;
    case Curve::easeOut: return 1 - std::pow(1 - x, 3);
    default: return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
    }
}

bool ShelfAnimation::running(double elapsed) const
{
    if (curve == Curve::none)
        return false;
    const double length = curve == Curve::spring ? springSettle(seconds, damping) : seconds;
    return elapsed < delay + length;
}

double Tween::value(double now) const
{
    return from + (to - from) * animation.progress(now - start);
}

void Tween::retarget(double target, double now, const ShelfAnimation& by)
{
    from = value(now);
    to = target;
    start = now;
    animation = by;
}

} // namespace quillmere
