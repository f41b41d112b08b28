#include "app/selftest/MagnifierSuite.h"

#include "app/capture/SelectionSession.h"
#include "app/capture/SelectionView.h"
#include "app/selftest/OffscreenView.h"
#include "app/selftest/SystemColors.h"
#include "core/capture/CaptureGeometry.h"
#include "core/capture/ScreenColor.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace quillmere::SelfTest {

namespace {

using Stripe = SystemColors::Colour;

constexpr std::array<Stripe, 6> kStripes{{
    SystemColors::red,
    SystemColors::green,
    SystemColors::blue,
    SystemColors::yellow,
    {1, 1, 1},
    {0, 0, 0},
}};
constexpr int kBlue = 2;

std::optional<QImage> frozenScreen(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (std::size_t index = 0; index < kStripes.size(); ++index) {
        const Stripe& stripe = kStripes[index];
        // One pixel wider than a sixth, so no column between stripes stays bare.
        painter.fillRect(QRectF(index * width / 6.0, 0, width / 6.0 + 1, height),
                         QColor::fromRgbF(stripe.r, stripe.g, stripe.b));
    }
    return picture;
}

std::string hexOf(const Stripe& stripe)
{
    return CaptureGeometry::hex(static_cast<int>(std::round(stripe.r * 255)), static_cast<int>(std::round(stripe.g * 255)),
                                static_cast<int>(std::round(stripe.b * 255)));
}

} // namespace

MagnifierRig MagnifierRig::shipped(const SuiteContext& context)
{
    MagnifierRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.screens = [] { return desktop::screens::all(); };
    rig.makeSession = [](std::vector<desktop::ScreenShot> shots) {
        return std::make_unique<SelectionSession>(std::move(shots), std::vector<desktop::WindowInfo>{}, SelectionMode::area,
                                                  true, QStringLiteral("test"), std::nullopt, [](Selection) {});
    };
    rig.pixelAt = [](const SelectionView& view, Point point) { return view.pixelAt(point); };
    return rig;
}

void magnifier(const MagnifierRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::vector<desktop::Screen> screens = rig.screens();
    if (screens.empty())
        return;
    const desktop::Screen& screen = screens.front();
    const double width = screen.frame.size.width;
    const double height = screen.frame.size.height;
    const auto picture = frozenScreen(static_cast<int>(width * screen.backingScale),
                                      static_cast<int>(height * screen.backingScale));
    if (!picture) {
        sinks.check(false, "draw a frozen screen");
        return;
    }

    const std::unique_ptr<SelectionSession> session = rig.makeSession({desktop::ScreenShot{screen, *picture}});
    const std::vector<SelectionView*> views = session->viewsForTesting();
    if (views.empty()) {
        sinks.check(false, "the overlay has a view");
        return;
    }
    SelectionView& view = *views.front();
    // The middle of the blue stripe, half way up.
    const Point pointer{width * 2.5 / 6, height * 0.5};
    view.move(pointer);

    const std::string expected = hexOf(kStripes[kBlue]);
    std::string read = "none";
    if (const auto seen = view.pointer())
        if (const auto colour = ScreenColor::fromImage(view.bitmap(), rig.pixelAt(view, *seen)))
            read = colour->hex();
    sinks.check(read == expected, "the colour under the pointer is read (" + read + " = " + expected + ")");

    // The loupe's surroundings, 300 points square from the pointer's lower left.
    const QRect region(static_cast<int>(pointer.x - 60), static_cast<int>(height - (pointer.y - 260) - 300), 300, 300);
    view.resize(static_cast<int>(width), static_cast<int>(height));
    savePicture(drawView(view, region), rig.folder / "magnifier.png");
}

} // namespace quillmere::SelfTest
