#include "SelectionTestSupport.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/capture/LoupeReadout.h"
#include "app/capture/SelectionGeometry.h"
#include "app/capture/SelectionView.h"
#include "app/kit/TabularFigures.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/desktop/SystemFont.h"

#include <QDir>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace testing;
using Kind = Selection::Kind;

using SelectionViewTest = OverlayTest;

// A window of another application in global points (y up) on the primary screen.
WindowInfo target(std::uint32_t number, desktop::Rect bounds)
{
    WindowInfo info;
    info.number = number;
    info.bounds = bounds;
    return info;
}

struct Press {
    Point from;
    Point to;
    bool shift = false;
};

TEST_F(SelectionViewTest, PressSequencesChooseOrKeepTheOverlayOpen)
{
    struct Case {
        const char* name;
        SelectionMode mode;
        Press press;
        std::optional<Kind> result;
        Rect rect;
    };
    const Case cases[] = {
        {"click, no drag", SelectionMode::area, {{300, 300}, {300, 300}}, Kind::screen, {}},
        {"drag in area mode", SelectionMode::area, {{100, 100}, {500, 400}}, Kind::area, makeRect(100, 100, 400, 300)},
        {"drag in window mode", SelectionMode::window, {{600, 600}, {640, 700}}, Kind::area, makeRect(600, 600, 40, 100)},
        {"drag under 4 × 4", SelectionMode::area, {{10, 10}, {13, 200}}, std::nullopt, {}},
        {"Shift squares from the start", SelectionMode::area, {{100, 100}, {50, 130}, true}, Kind::area, makeRect(50, 100, 50, 50)},
        {"a drag off the screen is clipped", SelectionMode::area, {{1400, 800}, {1600, 1000}}, Kind::area, makeRect(1400, 800, 40, 100)},
        {"click on a window", SelectionMode::window, {{250, 250}, {250, 250}}, Kind::window, makeRect(200, 200, 300, 200)},
        {"the window's part on this screen", SelectionMode::window, {{1420, 50}, {1420, 50}}, Kind::window, makeRect(1400, 0, 40, 100)},
        {"click on no window", SelectionMode::window, {{900, 800}, {900, 800}}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto probe = SessionProbe::make(c.mode,
            {target(7, {{200, 200}, {300, 200}}), target(8, {{1400, -50}, {200, 150}})});
        SelectionView& view = probe->view();
        view.press(c.press.from, false);
        if (!(c.press.to == c.press.from))
            view.drag(c.press.to, c.press.shift, false);
        view.release(c.press.to, c.press.shift, false);
        probe->settle();
        if (!c.result) {
            EXPECT_TRUE(probe->delivered.empty()) << c.name;
            EXPECT_FALSE(probe->session->isFinished()) << c.name;
            EXPECT_FALSE(view.selection()) << c.name << ": the rectangle is cleared";
            continue;
        }
        ASSERT_EQ(probe->delivered.size(), 1u) << c.name;
        const Selection& chosen = probe->delivered.front();
        EXPECT_EQ(chosen.kind, *c.result) << c.name;
        EXPECT_EQ(chosen.shot.screen, screens::all().front()) << c.name;
        if (chosen.kind != Kind::screen) {
            EXPECT_EQ(chosen.rect, c.rect) << c.name;
        }
        if (chosen.kind == Kind::window) {
            EXPECT_EQ(chosen.windowNumber, c.press.from.x > 1000 ? 8u : 7u) << c.name;
        }
    }
}

TEST_F(SelectionViewTest, TheRulerKeepsItsMeasurementAndAColourClickSetsTheReference)
{
    const auto ruler = SessionProbe::make(SelectionMode::ruler);
    ruler->view().press({100, 100}, false);
    ruler->view().drag({200, 150}, false, false);
    ruler->view().release({200, 150}, false, false);
    ruler->settle();
    ASSERT_TRUE(ruler->view().measurement());
    EXPECT_EQ(ruler->view().measurement()->end, (Point{200, 150}));
    EXPECT_FALSE(ruler->session->isFinished());

    const auto colour = SessionProbe::make(SelectionMode::colour);
    colour->view().press({100, 100}, false);
    colour->view().release({100, 100}, false, false);
    colour->settle();
    EXPECT_TRUE(colour->session->reference());
    EXPECT_FALSE(colour->session->isFinished());
}

TEST_F(SelectionViewTest, APressOnOneScreenClearsTheOthers)
{
    const auto probe = SessionProbe::make(SelectionMode::area);
    probe->view(0).press({100, 100}, false);
    probe->view(0).drag({300, 300}, false, false);
    ASSERT_TRUE(probe->view(0).selection());
    probe->view(1).press({100, 100}, false);
    EXPECT_FALSE(probe->view(0).selection());
}

TEST(SelectionGeometry, SizeLabelsReadPixelsAndStayOnScreen)
{
    EXPECT_EQ(selectionGeometry::sizeLabel(makeRect(0, 0, 100, 50), 2), "200 \u00D7 100");
    const Size text{60, 14};
    // Room below: under the rectangle.
    EXPECT_EQ(selectionGeometry::sizeLabelOrigin(makeRect(100, 200, 300, 100), text, 1440), (Point{100, 178}));
    // Touching the bottom: inside the bottom-left corner.
    EXPECT_EQ(selectionGeometry::sizeLabelOrigin(makeRect(100, 0, 300, 100), text, 1440), (Point{104, 4}));
    // Near the right edge: moved left.
    EXPECT_EQ(selectionGeometry::sizeLabelOrigin(makeRect(1420, 200, 20, 100), text, 1440), (Point{1440 - 60 - 12, 178}));
    EXPECT_EQ(selectionGeometry::pixelAt({0, 900}, {1440, 900}, {2880, 1800}), (Point{0, 0}));
    EXPECT_EQ(selectionGeometry::pixelAt({100.7, 0.2}, {1440, 900}, {2880, 1800}), (Point{201, 1799}));
}

TEST(SelectionGeometry, TheInspectorIs144Or180PointsHigh)
{
    EXPECT_EQ(SelectionView::readoutSize(6, 100, true).height, 144);
    EXPECT_EQ(SelectionView::readoutSize(8, 100, true).height, 180);
    EXPECT_EQ(SelectionView::readoutSize(1, 99.2, false), (Size{124, 33}));
}

TEST_F(SelectionViewTest, EverythingButTheCutOutIsDimmed)
{
    const auto probe = SessionProbe::make(SelectionMode::area);
    SelectionView& view = probe->view();
    view.press({100, 100}, false);
    view.drag({500, 400}, false, false);
    const QImage painted = view.grab().toImage();
    const QImage frozen = view.shot().image;
    EXPECT_EQ(painted.size(), frozen.size()) << "drawn at the screen's pixel ratio";

    // A pixel inside the cut-out, away from its outline and label.
    const QPoint inside(2 * 300, 2 * (900 - 250));
    EXPECT_EQ(QColor(painted.pixel(inside)), QColor(frozen.pixel(inside)));
    // A dimmed pixel far from the hint, the label and the loupe.
    const QPoint outside(2 * 1300, 2 * (900 - 60));
    const QColor original(frozen.pixel(outside));
    const QColor dimmed(painted.pixel(outside));
    EXPECT_NEAR(dimmed.red(), original.red() * 0.65, 1.5);
    EXPECT_NEAR(dimmed.green(), original.green() * 0.65, 1.5);
    EXPECT_NEAR(dimmed.blue(), original.blue() * 0.65, 1.5);

    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
        painted.save(QDir(QString::fromUtf8(folder)).filePath("selection-area.png"));
}

TEST_F(SelectionViewTest, TheLoupesReadoutStaysInItsStripInEveryLanguageAtBothScales)
{
    constexpr double strip = 132;
    Preferences& preferences = Preferences::shared();
    const bool magnifier = preferences.captureMagnifier();
    preferences.setCaptureMagnifier(true);
    Localization& localization = Localization::shared();
    const std::string language = localization.currentLanguage();
    const auto probe = SessionProbe::make(SelectionMode::area);
    for (const char* code : {"en", "de", "ja", "zh-Hans"}) {
        localization.setCurrentLanguage(code);
        for (std::size_t index : {0u, 1u}) {
            SelectionView& view = probe->view(index);
            const desktop::Screen& screen = view.shot().screen;
            SCOPED_TRACE(std::string(code) + " at scale " + std::to_string(int(screen.backingScale)));
            // Texts up to the widest the screen can show: its last pixel under
            // each hex of one repeated figure.
            const QFont full = loupeReadout::font("#000000   0, 0", strip, &view);
            EXPECT_EQ(full.pointSizeF(), desktop::SystemFont::font(10, 0.23, &view).pointSizeF())
                << "a short text keeps the full size";
            const qint64 lastX = qint64(screen.frame.size.width * screen.backingScale) - 1;
            const qint64 lastY = qint64(screen.frame.size.height * screen.backingScale) - 1;
            for (const QChar figure : QStringLiteral("0123456789ABCDEF")) {
                const QString text = loupeReadout::text("#" + QString(6, figure), lastX, lastY);
                const QFont fitted = loupeReadout::font(text, strip, &view);
                EXPECT_LE(tabularFigures::width(QFontMetricsF(fitted, &view), text), loupeReadout::room(strip))
                    << text.toStdString();
                EXPECT_GE(fitted.pointSizeF(), full.pointSizeF() * 0.8) << "still readable";
            }

            // As painted near the screen's bottom-right corner: nothing bright
            // just past the strip's end.
            const Point pointer{screen.frame.size.width - 6, 6};
            view.move(pointer);
            const QImage painted = view.grab().toImage();
            const Rect frame = CaptureGeometry::loupeFrame(pointer, {132, 158}, makeRect(0, 0, screen.frame.size.width, screen.frame.size.height), 24);
            const double scale = screen.backingScale;
            const int top = int((screen.frame.size.height - frame.minY() - 20) * scale);
            const int right = int((frame.minX() + strip) * scale);
            // The text keeps clear of the strip's end, less a hair of a glyph's overhang.
            const int clear = int((frame.minX() + strip - loupeReadout::endInset + 1) * scale);
            int bright = 0;
            for (int y = top; y < top + int(20 * scale); ++y)
                for (int x = clear; x < std::min(painted.width(), right + int(12 * scale)); ++x) {
                    const QColor colour(painted.pixel(x, y));
                    bright += std::min({colour.red(), colour.green(), colour.blue()}) > 200;
                }
            EXPECT_EQ(bright, 0) << "the text runs to the strip's end or past it";
            if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
                painted.copy(right - int(200 * scale), top - int(150 * scale), int(220 * scale), int(180 * scale))
                    .save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("loupe-%1-%2x.png").arg(code).arg(scale)));
        }
    }
    localization.setCurrentLanguage(language);
    preferences.setCaptureMagnifier(magnifier);
}

} // namespace
} // namespace quillmere
