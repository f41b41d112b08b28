#pragma once

// The desktop palette's named colours in sRGB, 0 to 1, as the self-test
// draws and expects them.
namespace quillmere::SelfTest::SystemColors {

struct Colour {
    double r, g, b;
};

inline constexpr Colour red{1.0, 0.231, 0.188};
inline constexpr Colour green{0.204, 0.780, 0.349};
inline constexpr Colour blue{0.0, 0.478, 1.0};
inline constexpr Colour yellow{1.0, 0.8, 0.0};
inline constexpr Colour purple{0.686, 0.322, 0.871};
inline constexpr Colour teal{0.188, 0.690, 0.780};

} // namespace quillmere::SelfTest::SystemColors
