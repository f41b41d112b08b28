#pragma once

#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "core/capture/WatermarkContext.h"

#include <QImage>
#include <QRectF>

#include <optional>
#include <set>
#include <string>
#include <vector>

// What the watermark checks share: putting the user's settings, pasteboard
// and logo folder back, one fixed set of placeholder values, and measures
// of how far a marked picture differs from the plain one.
namespace quillmere::WatermarkSelfTest {

// Saves the watermark and capture settings, the pasteboard and the names
// in the logo folder; puts them back on every way out of the scope.
class SavedSettings {
public:
    explicit SavedSettings(Preferences& preferences);
    ~SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

    // A logo file this run stored; the only kind of file the restore deletes,
    // so a logo the user's running copy imports meanwhile survives.
    void stored(const std::string& logo) { stored_.insert(logo); }

private:
    SelfTest::SettingsKeeper settings_;
    SelfTest::PasteboardKeeper pasteboard_;
    std::set<std::string> logos_;
    std::set<std::string> stored_;
};

// The full name the placeholders show: two short words, seven characters.
inline constexpr const char* sampleUserName = "Ada Lee";

// 2026-12-10 09:05 in Shanghai, "Ada Lee", "Safari", no pixel size.
const WatermarkContext& context();

// The share of the region's pixels (top-left origin, widened to whole
// pixels) whose red, green or blue byte differs by more than threshold × 255
// cut to a whole number; 1 for pictures of different sizes.
double changed(const QImage& a, const QImage& b, std::optional<QRectF> region = std::nullopt, double threshold = 0.02);
// The largest difference of any colour byte, 0 to 1.
double maxChange(const QImage& a, const QImage& b);
// changed() per cell, row by row from the top.
std::vector<double> grid(const QImage& a, const QImage& b, int columns, int rows);
// The picture at factor × its size; none when no bitmap can be made.
std::optional<QImage> scaled(const QImage& picture, double factor);
// A white page of rounded heading and text bars, as a long document.
std::optional<QImage> longPage(int width, int height);
// A 256 × 256 blue disc with a white card on a transparent ground.
std::optional<QImage> sampleLogo();

} // namespace quillmere::WatermarkSelfTest
