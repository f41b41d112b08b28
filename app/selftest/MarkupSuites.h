#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/capture/Annotation.h"
#include "core/capture/Backdrop.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::SelfTest {

// What the editor hands on: the picture with its marks, on its background,
// at `scale` pixels per point; none when no picture could be made.
using FinishPicture = std::function<std::optional<QImage>(const QImage& picture, const std::vector<Annotation>& marks,
                                                          const std::optional<Backdrop>& backdrop, double scale)>;

// The finished picture as the editor makes it.
std::optional<QImage> finishedPicture(const QImage& picture, const std::vector<Annotation>& marks,
                                      const std::optional<Backdrop>& backdrop, double scale);

// Backgrounds around a screenshot: padding, gradient, the picture unchanged
// inside, marks moving with it, corners, shadow, square, transparent
// padding, no effect and the desktop picture.
struct BackdropRig {
    Sinks sinks;
    std::filesystem::path folder;
    QImage picture;
    FinishPicture finish;
    // A background drawn around a picture on its own.
    std::function<std::optional<QImage>(const QImage&, const Backdrop&, double scale, const std::optional<QImage>& wallpaper)>
        frame;
    std::function<std::optional<QImage>()> wallpaper;

    static BackdropRig shipped(const SuiteContext& context);
};

void backdrops(const BackdropRig& rig);

// A spotlight dims what is outside it, a mark over the shade stays bright,
// a blur hides words from recognition and moves like any mark.
struct SpotlightBlurRig {
    Sinks sinks;
    std::filesystem::path folder;
    QImage picture;
    FinishPicture finish;
    std::function<std::optional<std::string>(const QImage&)> recognizeText;

    static SpotlightBlurRig shipped(const SuiteContext& context);
};

void spotlightAndBlur(const SpotlightBlurRig& rig);

} // namespace quillmere::SelfTest
