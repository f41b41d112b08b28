#pragma once

#include "app/selftest/WatermarkSuite.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

// What the watermark suite's phases share; its files' own.
namespace quillmere::WatermarkSelfTest {

class SavedSettings;

inline constexpr double kScale = 2;

struct Run {
    const Rig& rig;
    std::filesystem::path pictures;
    QImage light;
    QImage dark;
    Watermark signature;
    Watermark pattern;
};

inline void check(const Run& run, bool passed, const std::string& name)
{
    run.rig.sinks.check(passed, name);
}

inline std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0, double e = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c, d, e);
    return text;
}

inline void pause(const Run& run, double seconds)
{
    run.rig.sinks.wait(seconds, [] { return false; });
}

// The ready-made presets and one with a logo in a real editor window:
// each draws, fast enough, and a moved signature stays in its preset.
void presetsInTheEditor(const Run& run, SavedSettings& saved);

// The automatic watermark on every capture's delivery, and its editor.
void everyCapture(const Run& run);

} // namespace quillmere::WatermarkSelfTest
