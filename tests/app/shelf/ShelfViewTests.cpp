#include "app/base/MenuBarClock.h"
#include "app/base/ShortcutText.h"
#include "app/shelf/QuickLook.h"
#include "app/shelf/ShelfCarousel.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfItemMenu.h"
#include "app/shelf/ShelfSmallViews.h"
#include "app/shelf/ShelfView.h"
#include "tests/app/shelf/ShelfFixture.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillmere {
namespace {

using testing::ShelfFixture;

// The open shelf with a few clips of each kind.
class ShelfViewTest : public ::testing::Test, protected ShelfFixture {
protected:
    ShelfViewTest()
    {
        add(ClipKind::files, "/home/ann/Desktop/report.pdf\n/home/ann/Desktop/notes.txt");
        picture(QSize(800, 500), QColor(40, 120, 220));
        add(ClipKind::text, "#ff8800");
        add(ClipKind::text, "func greet(name: String) {\n    print(\"Hello, \\(name)\")\n}");
        add(ClipKind::text, "ann@example.com");
        add(ClipKind::link, "https://github.com/quillmere/shelf");
        add(ClipKind::text, "Meeting notes\nBring the slides and the budget.");
        state.geometry = {{190, 32}, 32, 1512, 0.94 * 982};
        view.resize(1512, int(state.geometry.panelHeight));
    }

    void open()
    {
        model.prepareForShow();
        state.setExpanded(true);
        state.setContentVisible(true);
        ShelfImages::shared().waitForDecodes();
        QCoreApplication::sendPostedEvents();
        view.finishAnimations();
    }

    QImage paint()
    {
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        if (const char* folder = std::getenv("QUILLMERE_SHELF_PICTURES"))
            image.save(QString("%1/%2.png").arg(folder, ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        return image;
    }

    int clicks = 0;
    int fullHistory = 0;
    ShelfView view{model, state, *shell.localization, [this] { ++clicks; }, [this] { ++fullHistory; }};
};

bool dark(const QImage& image, QPointF point)
{
    const QColor c = image.pixelColor((point * 2).toPoint());
    return c.alpha() > 200 && c.lightness() < 60;
}

TEST_F(ShelfViewTest, NotchPhaseIsJustTheNotch)
{
    const QImage image = paint();
    EXPECT_TRUE(dark(image, {756, 10}));
    EXPECT_FALSE(dark(image, {756 - 120, 10}));
    EXPECT_FALSE(dark(image, {756, 60}));
    EXPECT_EQ(view.inputRegion().boundingRect().width(), 190);
}

TEST_F(ShelfViewTest, PeekShowsTheNewClip)
{
    const ClipItem copied = model.service().store().items(ClipFilter::all, "", 1).front();
    state.setPeek(copied);
    view.finishAnimations();
    const QImage image = paint();
    EXPECT_TRUE(view.peekRow()->isVisibleTo(&view));
    EXPECT_EQ(view.ribbonSize(), QSizeF(380, 32 + 62));
    EXPECT_TRUE(dark(image, {756 - 180, 40}));
    // The history's chord as it is set now.
    const QString chord = chordText(preferences.defaults(), ShortcutAction::clipboardHistory, QString());
    EXPECT_EQ(view.peekRow()->hint(), chord.isEmpty() ? QString("Copied") : QString("Copied · %1 to open").arg(chord));
    view.peekRow()->setHistoryChord(std::nullopt);
    EXPECT_EQ(view.peekRow()->hint(), "Copied");
}

TEST_F(ShelfViewTest, OpenShelfShowsHeaderCardsAndHints)
{
    open();
    const QImage image = paint();
    EXPECT_TRUE(view.carousel()->isVisibleTo(&view));
    EXPECT_EQ(view.countText(), "7 items");
    EXPECT_EQ(view.chips().size(), 6u);
    EXPECT_TRUE(view.chips().front()->chosen());
    EXPECT_EQ(view.hints()->hints().size(), 9u);
    EXPECT_EQ(view.search()->focusPolicy() != Qt::NoFocus, true);
    for (ShelfChip* chip : view.chips())
        EXPECT_EQ(chip->focusPolicy(), Qt::NoFocus);
    // The open ribbon is opaque; below it the panel lets everything show.
    EXPECT_GT(image.pixelColor(200, 400).alpha(), 200);
    EXPECT_EQ(image.pixelColor(200, 1400).alpha(), 0);
    // A click beside the ribbon closes the shelf.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 600), QPointF(10, 600), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    EXPECT_EQ(clicks, 1);
    view.fullHistory()->click();
    EXPECT_EQ(fullHistory, 1);
}

TEST_F(ShelfViewTest, HintsNameTheKeysAsThisDesktopWritesThemAndFitTheRibbon)
{
    const std::pair<const char*, QStringList> languages[] = {
        {"en", {"Return", "Ctrl+P", "Ctrl+Backspace", "Ctrl+H", "Esc"}},
        {"de", {"Return", "Strg+P", "Strg+Rücktaste", "Strg+H", "Esc"}},
    };
    for (const auto& [language, keys] : languages) {
        SCOPED_TRACE(language);
        preferences.setLanguage(language);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        open();
        QStringList shown;
        for (const ShelfHint& hint : view.hints()->hints())
            shown << hint.key;
        for (const QString& key : keys)
            EXPECT_TRUE(shown.contains(key)) << shown.join(" | ").toStdString();
        EXPECT_LE(view.hints()->sizeHint().width(), view.hints()->width()) << "every hint fits";
        const QImage image = paint();
        if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
            image.copy(0, 0, image.width(), int(2 * (view.ribbonSize().height() + 8)))
                .save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("shelf-hints-%1.png").arg(language)));
    }
    preferences.setLanguage("en");
}

TEST_F(ShelfViewTest, ChipsChooseFiltersAndSearchKeepsFocus)
{
    open();
    view.show();
    state.setFocusSearch(state.focusSearch() + 1);
    view.chips()[2]->click();
    drain(model);
    EXPECT_EQ(model.filter(), ClipFilter::link);
    EXPECT_EQ(model.items().size(), 1u);
    EXPECT_EQ(view.countText(), "1 item");
    EXPECT_TRUE(view.search()->hasFocus());
    preferences.setPaused(true);
    model.reload(true);
    EXPECT_TRUE(view.pausedBadge()->isVisibleTo(&view));
    view.pausedBadge()->click();
    EXPECT_FALSE(preferences.paused());
}

TEST_F(ShelfViewTest, QuickLookGrowsTheRibbon)
{
    open();
    model.setSelectedID(model.items()[1].id); // the link
    state.setQuickLook(true);
    view.finishAnimations();
    paint();
    ASSERT_TRUE(view.quickLook());
    EXPECT_EQ(view.ribbonSize().height(), 32 + 294 + 240);
    EXPECT_EQ(view.carousel()->height(), 208);
    model.setSelectedID(model.items()[5].id); // the picture
    view.finishAnimations();
    ShelfImages::shared().waitForDecodes();
    QCoreApplication::sendPostedEvents();
    paint();
    ASSERT_TRUE(view.quickLook());
    EXPECT_EQ(view.quickLook()->item().id, model.items()[5].id);
}

// The shelf's motion on a clock moved by hand. Ticks still come from the
// event loop, so a short wait lets the view catch up with the clock.
struct ManualClock {
    ManualClock() { MenuBarClock::install(&time); }
    ~ManualClock() { MenuBarClock::install(nullptr); }
    ManualMenuBarClock time;
};

class ShelfMotionTest : public ManualClock, public ShelfViewTest {
protected:
    void tickOnce() { QTest::qWait(40); }
};

TEST_F(ShelfMotionTest, TheChipHighlightSlidesFromChipToChip)
{
    open();
    const QRectF all(view.chips()[0]->geometry());
    const QRectF links(view.chips()[2]->geometry());
    ASSERT_EQ(view.chipHighlight(), all);
    view.chips()[2]->click();
    EXPECT_EQ(view.chipHighlight(), all) << "it leaves from the chip it was on";
    // On the chips' spring: response 0.18 s, damping fraction 0.85.
    static_assert(ShelfView::chipMotion == ShelfAnimation::spring(0.18, 0.85));
    time.advance(60);
    const QRectF between = *view.chipHighlight();
    const double way = ShelfView::chipMotion.progress(0.06);
    EXPECT_NEAR(between.left(), all.left() + (links.left() - all.left()) * way, 1e-6);
    EXPECT_NEAR(between.right(), all.right() + (links.right() - all.right()) * way, 1e-6);
    EXPECT_GT(between.left(), all.left());
    EXPECT_LT(between.left(), links.left());
    time.advance(1000);
    EXPECT_EQ(view.chipHighlight(), links);
    // Tab's change slides the same way.
    model.cycleFilter(false);
    EXPECT_EQ(view.chipHighlight(), links);
    time.advance(1000);
    EXPECT_EQ(view.chipHighlight(), QRectF(view.chips()[3]->geometry()));
    // Out of sight it just goes there.
    state.setContentVisible(false);
    model.setFilter(ClipFilter::text);
    EXPECT_EQ(view.chipHighlight(), QRectF(view.chips()[1]->geometry()));
}

TEST_F(ShelfMotionTest, TheColumnFadesOutWithTheClosingAndShowsAtOnce)
{
    open();
    EXPECT_DOUBLE_EQ(view.contentOpacity(), 1);
    EXPECT_EQ(view.search()->graphicsEffect(), nullptr) << "nothing is left on the widgets at rest";
    state.setContentVisible(false, ShelfAnimation::easeIn(0.14));
    time.advance(70);
    tickOnce();
    // An ease-in half way: 1 − 0.5³.
    EXPECT_NEAR(view.contentOpacity(), 0.875, 1e-9);
    for (QWidget* part : std::initializer_list<QWidget*>{view.search(), view.hints(), view.chips()[1], view.carousel()}) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part->graphicsEffect());
        ASSERT_TRUE(effect);
        EXPECT_NEAR(effect->opacity(), 0.875, 1e-9);
        EXPECT_TRUE(part->isVisibleTo(&view));
    }
    time.advance(100);
    tickOnce();
    EXPECT_DOUBLE_EQ(view.contentOpacity(), 0);
    EXPECT_FALSE(view.search()->isVisibleTo(&view));
    EXPECT_FALSE(view.hints()->isVisibleTo(&view));
    // The opening reveals the column without an animation.
    state.setContentVisible(true);
    EXPECT_TRUE(view.search()->isVisibleTo(&view));
    EXPECT_TRUE(view.hints()->isVisibleTo(&view));
    EXPECT_EQ(view.search()->graphicsEffect(), nullptr);
}

TEST_F(ShelfMotionTest, TheKeyHintsCrossFadeAlongTheirChange)
{
    open();
    const auto closed = view.hints()->hints();
    state.setQuickLook(true, ShelfAnimation::spring(0.42, 0.8));
    EXPECT_NE(view.hints()->hints(), closed);
    EXPECT_DOUBLE_EQ(view.hints()->mix(time.now()), 0) << "the old row still shows";
    time.advance(100);
    const double halfway = view.hints()->mix(time.now());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    time.advance(2000);
    EXPECT_DOUBLE_EQ(view.hints()->mix(time.now()), 1);
    // A change without an animation shows at once.
    state.setQuickLook(false);
    EXPECT_EQ(view.hints()->hints(), closed);
    EXPECT_DOUBLE_EQ(view.hints()->mix(time.now()), 1);
}

TEST_F(ShelfViewTest, AtRestOnlyTheRibbonRepaints)
{
    // Whatever moves on an open shelf left alone (the aurora, the light
    // round the selected card) repaints within the ribbon, never the panel.
    struct PaintLog : QObject {
        std::vector<QRect> areas;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                areas.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
            return false;
        }
    } log;
    open();
    view.show();
    QTest::qWait(300);
    view.installEventFilter(&log);
    QTest::qWait(400);
    view.removeEventFilter(&log);
    const QRect ribbon = QRectF((view.width() - view.ribbonSize().width()) / 2, 0, view.ribbonSize().width(),
                                view.ribbonSize().height())
                             .toAlignedRect();
    EXPECT_TRUE(std::ranges::count(log.areas, ribbon) > 0) << "the aurora drifts";
    for (const QRect& area : log.areas)
        EXPECT_TRUE(ribbon.contains(area)) << area.x() << "," << area.y() << " " << area.width() << "×" << area.height();
}

TEST_F(ShelfViewTest, EmptyShelfSaysWhy)
{
    model.setQuery("no such words anywhere");
    open();
    model.setQuery("no such words anywhere");
    paint();
    EXPECT_TRUE(view.empty()->isVisibleTo(&view));
    EXPECT_TRUE(view.empty()->searching());
    EXPECT_EQ(view.empty()->title(), "Nothing matches");
    view.empty()->setSearching(false);
    EXPECT_EQ(view.empty()->subtitle(), "Text, links, code, colours, images and files.");
    EXPECT_EQ(EmptyShelf::bob(0), 4);
    EXPECT_EQ(EmptyShelf::bob(1.8), -4);
}

} // namespace
} // namespace quillmere
