#include "app/shelf/QuickLookSize.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfView.h"
#include "platform/desktop/SymbolImages.h"
#include "tests/app/shelf/ShelfFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShelfFixture;

class ShelfStateTest : public ::testing::Test, protected ShelfFixture {
protected:
    ShelfView view{model, state, *shell.localization, [] {}, [] {}};
};

TEST_F(ShelfStateTest, EachPublishedChangeCarriesItsAnimation)
{
    QSignalSpy expanded(&state, &ShelfState::expandedChanged);
    const ShelfAnimation spring = ShelfAnimation::spring(0.46, 0.74);
    state.setExpanded(true, spring);
    state.setExpanded(true, spring); // no change, no signal
    ASSERT_EQ(expanded.count(), 1);
    EXPECT_EQ(expanded.at(0).at(1).value<ShelfAnimation>(), spring);

    QSignalSpy focus(&state, &ShelfState::focusSearchChanged);
    state.setFocusSearch(state.focusSearch() + 1);
    EXPECT_EQ(focus.count(), 1);

    // Unpublished fields change quietly.
    QSignalSpy any(&state, &ShelfState::peekChanged);
    state.pickedByScroll = 4;
    state.motion = false;
    EXPECT_EQ(any.count(), 0);
}

struct RibbonCase {
    const char* what;
    bool expanded;
    bool peeking;
    bool quickLook;
    double screenWidth;
    double panelHeight;
    QSizeF size;
    double radius;
    double shoulder;
};

TEST_F(ShelfStateTest, RibbonFollowsThePhase)
{
    const ClipItem peeked = add(ClipKind::text, "hello");
    const std::vector<RibbonCase> cases = {
        {"a fresh state is the bare notch", false, false, false, 1440, 640, {200, 32}, 14, 8},
        {"a peek strip", false, true, false, 1440, 640, {380, 24 + 62}, 30, 8},
        {"open on a wide screen", true, false, false, 1440, 640, {1320, 24 + 300}, 30, 16},
        {"open on a narrow screen", true, false, false, 1200, 640, {1120, 24 + 300}, 30, 16},
        {"open ignores a peek", true, true, false, 1440, 640, {1320, 24 + 300}, 30, 16},
        {"quick look with nothing selected", true, false, true, 1440, 640, {1320, 24 + 534}, 30, 16},
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(c.what);
        state.geometry.screenWidth = c.screenWidth;
        state.geometry.panelHeight = c.panelHeight;
        state.setExpanded(c.expanded);
        state.setPeek(c.peeking ? std::optional(peeked) : std::nullopt);
        state.setQuickLook(c.quickLook);
        EXPECT_EQ(view.ribbonSize(), c.size);
        EXPECT_EQ(view.cornerRadius(), c.radius);
        EXPECT_EQ(view.shoulder(), c.shoulder);
    }
}

TEST_F(ShelfStateTest, PreviewHeightKeepsItsFloorOnShortScreens)
{
    state.geometry.panelHeight = 300;
    EXPECT_EQ(state.geometry.previewMaxHeight(), 160);
    state.geometry.panelHeight = 1000;
    EXPECT_EQ(state.geometry.previewMaxHeight(), 1000 - 24 - 24 - 294);
    EXPECT_EQ(state.geometry.previewHeight(std::nullopt, *service), 240);
}

TEST_F(ShelfStateTest, TintIsTheSelectedLookOpaque)
{
    EXPECT_EQ(view.tint(), QColor::fromHsvF(0.62f, 0.6f, 1));
    add(ClipKind::text, "rgba(255, 0, 0, 0.2)");
    load();
    const QColor tint = view.tint();
    EXPECT_EQ(tint.alphaF(), 1);
    EXPECT_EQ(tint, QColor::fromRgbF(1, 0, 0));
}

TEST_F(ShelfStateTest, LookTableGivesTagSymbolAndAccent)
{
    struct Row {
        ClipLook look;
        const char* tag;
        std::string_view symbol;
        QColor accent;
    };
    const std::vector<Row> rows = {
        {{ClipLook::Email{"a@b.c"}}, "Email", "at", QColor::fromHsvF(0.08f, 0.75f, 1)},
        {{ClipLook::Text{}}, "Text", "text.quote", QColor::fromHsvF(0.7f, 0.55f, 1)},
        {{ClipLook::Code{}}, "Code", "chevron.left.forwardslash.chevron.right", QColor::fromHsvF(0.44f, 0.75f, 0.9f)},
        {{ClipLook::Image{}}, "Image", "photo", QColor::fromHsvF(0.93f, 0.6f, 1)},
        {{ClipLook::Files{}}, "Files", "folder.fill", QColor::fromHsvF(0.11f, 0.8f, 1)},
        {{ClipLook::RGBA{1, 0.5, 0, 0.5, "#ff800080"}}, "Colour", "paintpalette.fill", QColor::fromRgbF(1, 0.5f, 0, 1)},
        {{ClipLook::Link{"example.com", "/"}}, "Link", "link",
         QColor::fromHsvF(float(ClipLook::hue("example.com")), 0.65f, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(looks::tag(row.look, *shell.localization), row.tag);
        EXPECT_EQ(looks::symbol(row.look), row.symbol);
        EXPECT_EQ(looks::accent(row.look), row.accent);
        EXPECT_TRUE(desktop::hasSymbol(row.symbol));
    }
    shell.localization->setCurrentLanguage("de");
    EXPECT_EQ(looks::tag(ClipLook{ClipLook::Email{"a@b.c"}}, *shell.localization), "E-Mail");
    EXPECT_EQ(looks::accent(ClipLook{ClipLook::Email{"a@b.c"}}), QColor::fromHsvF(0.08f, 0.75f, 1));
}

} // namespace
} // namespace quillmere
