#include "app/kit/ShelfAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quillmere {
namespace {

struct CurveCase {
    const char* what;
    ShelfAnimation animation;
    double elapsed;
    double progress;
};

TEST(ShelfAnimation, EaseCurvesRunTheirLengthAndADelayHoldsThemBack)
{
    const CurveCase cases[] = {
        {"no animation is there at once", {}, 0, 1},
        {"an ease-in half way", ShelfAnimation::easeIn(0.14), 0.07, 0.125},
        {"an ease-in at its end", ShelfAnimation::easeIn(0.14), 0.14, 1},
        {"an ease-out half way", ShelfAnimation::easeOut(0.15), 0.075, 0.875},
        {"an ease-in-out a quarter in", ShelfAnimation::easeInOut(0.6), 0.15, 0.0625},
        {"an ease-in-out half way", ShelfAnimation::easeInOut(0.6), 0.3, 0.5},
        {"an ease-in-out three quarters in", ShelfAnimation::easeInOut(0.6), 0.45, 0.9375},
        {"before its delay", ShelfAnimation::easeOut(0.15).delayed(0.27), 0.27, 0},
        {"half way after its delay", ShelfAnimation::easeOut(0.15).delayed(0.27), 0.345, 0.875},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.animation.progress(c.elapsed), c.progress, 1e-9) << c.what;
    EXPECT_TRUE(ShelfAnimation::easeIn(0.14).running(0.139));
    EXPECT_FALSE(ShelfAnimation::easeIn(0.14).running(0.14));
    EXPECT_TRUE(ShelfAnimation::easeOut(0.15).delayed(0.27).running(0.4));
    EXPECT_FALSE(ShelfAnimation{}.running(0));
}

TEST(ShelfAnimation, ASpringSwingsWithItsResponseAndDampingAndComesToRest)
{
    // A damped spring whose undamped period is the response: with damping
    // fraction z it first passes its end at the peak, π / (ω √(1 − z²)) after
    // the start, by e^(−π z / √(1 − z²)).
    for (const auto& [response, damping] : {std::pair{0.18, 0.85}, std::pair{0.42, 0.66}, std::pair{0.46, 0.74}}) {
        SCOPED_TRACE(std::to_string(response) + " s, " + std::to_string(damping));
        const ShelfAnimation spring = ShelfAnimation::spring(response, damping);
        const double omega = 2 * std::numbers::pi / response;
        const double root = std::sqrt(1 - damping * damping);
        const double peak = std::numbers::pi / (omega * root);
        EXPECT_NEAR(spring.progress(peak), 1 + std::exp(-std::numbers::pi * damping / root), 1e-9);
        EXPECT_LT(spring.progress(peak * 0.99), spring.progress(peak));
        EXPECT_LT(spring.progress(peak * 1.01), spring.progress(peak));
        EXPECT_LT(spring.progress(0.005), 0.05) << "it leaves its start slowly, from rest";
        EXPECT_TRUE(spring.running(peak));
        double rest = peak;
        while (spring.running(rest))
            rest += 0.001;
        EXPECT_LT(rest, 3 * response) << "it comes to rest";
        EXPECT_NEAR(spring.progress(rest - 0.002), 1, 3e-3) << "no visible jump at the end";
        EXPECT_DOUBLE_EQ(spring.progress(rest), 1);
    }
    // Fully damped it never passes its end.
    const ShelfAnimation still = ShelfAnimation::spring(0.5, 1);
    double last = 0;
    for (double t = 0; t < 1.5; t += 0.01) {
        EXPECT_GE(still.progress(t), last);
        EXPECT_LE(still.progress(t), 1);
        last = still.progress(t);
    }
}

TEST(ShelfAnimation, ATweenTurnedAroundLeavesFromWhereItIs)
{
    Tween tween{0, 100, 10, ShelfAnimation::easeIn(0.2)};
    EXPECT_NEAR(tween.value(10.1), 12.5, 1e-9);
    tween.retarget(0, 10.1, ShelfAnimation::easeOut(0.2));
    EXPECT_NEAR(tween.value(10.1), 12.5, 1e-9) << "no jump";
    EXPECT_NEAR(tween.value(10.2), 12.5 * 0.125, 1e-9);
    EXPECT_DOUBLE_EQ(tween.value(10.3), 0);
    EXPECT_FALSE(tween.running(10.3));
}

} // namespace
} // namespace quillmere
