#include "ScrollingFixture.h"

#include "app/base/Localization.h"
#include "app/scrolling/ScrollBorderView.h"
#include "app/scrolling/ScrollingCapturePanel.h"
#include "app/scrolling/ScrollingCaptureState.h"
#include "platform/desktop/WindowTraits.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using namespace testing;

TEST(ScrollingCapturePanelTexts, FollowTheState)
{
    struct Case {
        int points;
        bool autoScrolling;
        bool lost;
        bool mayPost;
        ScrollingCapturePanel::Texts expected;
    };
    const QString hint = "Let Quillmere scroll the area to the end";
    const QString needs = "Needs the Accessibility permission to scroll for you";
    const Case cases[] = {
        {0, false, false, true, {"Scroll up or down to capture", "esc cancels", false, "Auto Scroll", "arrow.down.to.line", hint}},
        {450, false, false, true, {"450 pt captured", "esc cancels", false, "Auto Scroll", "arrow.down.to.line", hint}},
        {450, false, true, false, {"450 pt captured", "Too fast: scroll back a little", true, "Auto Scroll", "arrow.down.to.line", needs}},
        {450, true, false, true, {"450 pt captured", "Scrolling… stops at the end", false, "Stop", "pause.fill", hint}},
        {0, true, true, true, {"Scroll up or down to capture", "Scrolling… stops at the end", false, "Stop", "pause.fill", hint}},
    };
    for (const Case& entry : cases) {
        ScrollingCaptureState state;
        state.setPoints(entry.points);
        state.setAutoScrolling(entry.autoScrolling);
        state.setLost(entry.lost);
        const auto texts = ScrollingCapturePanel::texts(state, entry.mayPost);
        const auto& want = entry.expected;
        EXPECT_EQ(texts.first, want.first);
        EXPECT_EQ(texts.second, want.second);
        EXPECT_EQ(texts.warning, want.warning) << want.second.toStdString();
        EXPECT_EQ(texts.button, want.button);
        EXPECT_EQ(texts.symbol, want.symbol);
        EXPECT_EQ(texts.help, want.help);
    }
}

TEST(ScrollingCapturePanelTexts, ThePanelRedrawsWhenTheStateChanges)
{
    ScrollingCaptureState state;
    int autos = 0, dones = 0, cancels = 0;
    ScrollingCapturePanel panel(state, [&] { ++autos; }, [&] { ++dones; }, [&] { ++cancels; });
    EXPECT_EQ(panel.firstLine()->text(), "Scroll up or down to capture");
    state.setPoints(120);
    state.setLost(true);
    EXPECT_EQ(panel.firstLine()->text(), "120 pt captured");
    EXPECT_EQ(panel.secondLine()->text(), "Too fast: scroll back a little");
    state.setAutoScrolling(true);
    EXPECT_EQ(panel.autoButton()->text(), "Stop");
    EXPECT_TRUE(panel.doneButton()->isDefault());
    panel.autoButton()->click();
    panel.doneButton()->click();
    panel.cancelButton()->click();
    EXPECT_EQ(std::tuple(autos, dones, cancels), std::tuple(1, 1, 1));
}

// The first line as painted, on white.
QImage paintedFirstLine(ScrollingCapturePanel& panel)
{
    QLabel& line = *panel.firstLine();
    line.resize(line.sizeHint());
    QImage picture(line.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    line.render(&picture);
    return picture;
}

TEST(ScrollingCapturePanelTexts, TheCountKeepsTheWordsBesideItStillInEveryLanguage)
{
    Localization& localization = Localization::shared();
    const std::string before = localization.currentLanguage();
    for (const char* language : {"en", "de", "ja", "zh-Hans"}) {
        SCOPED_TRACE(language);
        localization.setCurrentLanguage(language);
        ScrollingCaptureState state;
        ScrollingCapturePanel panel(state, [] {}, [] {}, [] {});
        std::vector<QImage> pictures;
        for (int points : {1111, 8888, 4040}) {
            state.setPoints(points);
            pictures.push_back(paintedFirstLine(panel));
        }
        // The same width for every count of four figures, and the only
        // columns that differ are those of the figures themselves.
        const QFontMetricsF metrics(panel.firstLine()->font(), panel.firstLine());
        const double figures = 4 * metrics.horizontalAdvance(QStringLiteral("8")) + 4;
        for (std::size_t index = 1; index < pictures.size(); ++index) {
            ASSERT_EQ(pictures[index].size(), pictures[0].size());
            int first = pictures[0].width();
            int last = -1;
            for (int y = 0; y < pictures[0].height(); ++y)
                for (int x = 0; x < pictures[0].width(); ++x)
                    if (pictures[index].pixel(x, y) != pictures[0].pixel(x, y)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            EXPECT_LT(last - first, figures) << "the words moved with the count";
        }
    }
    localization.setCurrentLanguage(before);
}

TEST(ScrollingCapturePanelPlace, PanelOriginCases)
{
    // A screen of 1440 × 900 points with a 25-point menu bar.
    const desktop::Rect visible{{0, 0}, {1440, 875}};
    const desktop::Size panel{400, 50};
    struct Case {
        const char* name;
        desktop::Rect area;
        desktop::Point expected;
    };
    const Case cases[] = {
        {"below the area", {{300, 300}, {600, 400}}, {400, 238}},
        {"above when the bottom is close", {{300, 40}, {600, 400}}, {400, 452}},
        {"inside when the area fills the screen", {{0, 0}, {1440, 875}}, {520, 12}},
        {"inside, 8 above the visible bottom", {{0, -20}, {1440, 895}}, {520, 8}},
        {"kept 8 from the left edge", {{0, 300}, {200, 300}}, {8, 238}},
        {"kept 8 from the right edge", {{1340, 300}, {100, 300}}, {1032, 238}},
        {"the right edge wins on a narrow screen", {{0, 300}, {100, 300}}, {-368, 238}},
    };
    for (const Case& entry : cases) {
        const desktop::Rect screen = std::string(entry.name).starts_with("the right") ? desktop::Rect{{0, 0}, {40, 875}} : visible;
        EXPECT_EQ(ScrollingCaptureSession::panelOrigin(panel, entry.area, screen), entry.expected) << entry.name;
    }
}

class ScrollingCaptureWindowsTest : public ScrollingFixture {};

TEST_F(ScrollingCaptureWindowsTest, TheBorderRingsTheAreaAndLetsClicksThrough)
{
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    ScrollingCaptureSession* session = start();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->borderFrameForTesting(), (desktop::Rect{{296, 196}, {108, 128}}));
    FloatingPanel* border = session->borderForTesting();
    EXPECT_TRUE(border->ignoresMouseEvents());
    EXPECT_FALSE(border->hasShadow());
    EXPECT_EQ(border->level(), FloatingPanel::statusLevel);
    FloatingPanel* panel = session->panelForTesting();
    EXPECT_EQ(panel->level(), FloatingPanel::statusLevel);
    EXPECT_TRUE(panel->hasShadow());
    EXPECT_TRUE(desktop::isNonActivating(panel));
    // Below the area, centred on it.
    const auto frame = *session->panelFrameForTesting();
    EXPECT_EQ(frame.maxY(), 200 - 12);
    EXPECT_NEAR(frame.midX(), 350, 0.5);

    // The ring's pixels are the window's shape: dashes down the left line,
    // gaps between them, nothing in the middle.
    const QImage shape = ScrollBorderView::ringMask(border->size()).toImage();
    EXPECT_EQ(shape.pixelIndex(54, 64), 0);
    int set = 0;
    for (int y = 10; y < border->height() - 10; ++y)
        set += shape.pixelIndex(2, y) != 0;
    EXPECT_GT(set, 40);
    EXPECT_LT(set, border->height() - 20);

    // Pictures of the area show neither window.
    timers.advance(0ms);
    EXPECT_EQ(session->state().points(), 120);
    const desktop::FrameSource source = desktop::ScreenCapture::shared().regionSource(primary(), {{280, 150}, {140, 200}});
    const QImage shown = source();
    session->finish(false);
    EXPECT_EQ(source(), shown);
}

TEST_F(ScrollingCaptureWindowsTest, ClickingThePanelLeavesTheOtherApplicationInFront)
{
    SimDesktop& sim = SimDesktop::shared();
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    const std::int64_t front = sim.frontPid();
    ScrollingCaptureSession* session = start();
    timers.advance(0ms);
    session->panelForTesting()->findChild<QPushButton*>("cancel")->click();
    settle();
    EXPECT_EQ(sim.frontPid(), front);
    EXPECT_TRUE(session->hasEnded());
    EXPECT_FALSE(session->panelFrameForTesting());
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ScrollingCaptureWindowsTest, TwentyThousandRowsOnA2xScreenRead10000Points)
{
    QImage tall(8, 20000, QImage::Format_RGBA8888);
    tall.fill(Qt::darkGreen);
    starter.start(primary(), makeRect(300, 200, 4, 100), [&] { return tall; });
    timers.advance(0ms);
    ScrollingCaptureSession* session = starter.session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->state().points(), 10000);
    auto* first = session->panelForTesting()->findChild<QLabel*>("first");
    EXPECT_EQ(first->text(), "10000 pt captured");
}

TEST_F(ScrollingCaptureWindowsTest, PanelAndBorderAsDrawn)
{
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    ScrollingCaptureSession* session = start();
    timers.advance(0ms);
    FloatingPanel* panel = session->panelForTesting();
    const QImage drawn = panel->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    // Opaque material in the middle, nothing outside its rounded corner.
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, 4 * int(drawn.devicePixelRatio()))), 200);

    FloatingPanel* border = session->borderForTesting();
    QImage ring(border->size() * 2, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(2);
    ring.fill(Qt::transparent);
    border->contentView()->render(&ring);
    const QColor accent = border->contentView()->palette().color(QPalette::Highlight);
    // Down the line 2 points in: accent dashes and clear gaps; nothing filled.
    int dashes = 0, gaps = 0;
    for (int y = 2 * 10; y < ring.height() - 2 * 10; ++y) {
        const QRgb pixel = ring.pixel(2 * 2, y);
        dashes += qAlpha(pixel) == 255 && QColor(pixel).rgb() == accent.rgb();
        gaps += qAlpha(pixel) == 0;
    }
    EXPECT_GT(dashes, 0);
    EXPECT_GT(gaps, 0);
    EXPECT_EQ(qAlpha(ring.pixel(2 * 54, 2 * 64)), 0);

    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty()) {
        drawn.save(QDir(QString::fromUtf8(folder)).filePath("scrolling-panel.png"));
        QImage shown(ring.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(QColor(245, 245, 245));
        QPainter(&shown).drawImage(0, 0, ring);
        shown.save(QDir(QString::fromUtf8(folder)).filePath("scrolling-border.png"));
    }
}

} // namespace
} // namespace quillmere
