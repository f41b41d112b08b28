#include "DeliveryFixture.h"

#include "app/capture/CapturePins.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/DelayedCapture.h"
#include "app/capture/PinView.h"
#include "app/capture/PinnedImage.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>

namespace quillmere {
namespace {

using namespace testing;

std::vector<QString> titles(QMenu& menu)
{
    std::vector<QString> out;
    for (QAction* action : menu.actions())
        out.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

QAction* find(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// The item, which must be there.
QAction& item(QMenu& menu, const QString& title)
{
    QAction* found = find(menu, title);
    if (!found)
    {
        std::string all;
        for (const QString& present : titles(menu))
            all += present.toStdString() + " | ";
        throw std::runtime_error("no menu item " + title.toStdString() + " among: " + all);
    }
    return *found;
}

QPointF centre(const FloatingPanel& panel)
{
    const desktop::Rect frame = panel.frame();
    return {frame.midX(), frame.midY()};
}

class PinTest : public DeliveryTest {
protected:
    void TearDown() override
    {
        controller->pins().closeAll();
        PinnedImage::waitForTesting();
        QCoreApplication::processEvents();
        DeliveryTest::TearDown();
    }
    PinnedImage& pin(const QImage& image, double scale = 1) { return controller->pins().pin(image, scale); }
};

struct BaseSizeCase {
    QSizeF points;
    std::optional<desktop::Rect> visible;
    QSize base;
};

TEST(PinnedImageSize, ShrinksIntoSeventyPercentOfTheScreenOnly)
{
    const BaseSizeCase cases[] = {
        {{2000, 1500}, desktop::Rect{{0, 0}, {1440, 875}}, {817, 613}}, // 4000 × 3000 px at 2
        {{300, 200}, desktop::Rect{{0, 0}, {1440, 875}}, {300, 200}},
        {{2000, 1500}, std::nullopt, {933, 700}}, // no screen: 1000 × 700
    };
    for (const BaseSizeCase& c : cases) {
        std::optional<desktop::Screen> screen;
        if (c.visible)
            screen = desktop::Screen{"A", *c.visible, *c.visible, 2, 1};
        EXPECT_EQ(PinnedImage::baseSizeFor(c.points, screen), c.base) << c.points.width();
    }
}

TEST_F(PinTest, TwoPinsAreCentredOnTheScreenUnderThePointerAndCloseAllEmptiesTheList)
{
    SimDesktop::shared().movePointer({1440 + 960, 540}); // the secondary screen
    const Screen second = screens::all()[1];
    PinnedImage& first = pin(picture());
    PinnedImage& next = pin(picture(100, 60), 2);
    ASSERT_EQ(controller->pins().panelsForTesting().size(), 2u);
    for (PinnedImage* p : {&first, &next}) {
        EXPECT_TRUE(p->panel().isVisible());
        EXPECT_NEAR(centre(p->panel()).x(), second.visibleFrame.midX(), 1);
        EXPECT_NEAR(centre(p->panel()).y(), second.visibleFrame.midY(), 1);
    }
    EXPECT_EQ(next.panel().size(), QSize(50, 30));

    controller->pins().closeAll();
    EXPECT_TRUE(controller->pins().pins().empty());
    EXPECT_TRUE(controller->pins().panelsForTesting().empty());
    controller->pins().closeAll();
    EXPECT_TRUE(controller->pins().pins().empty());
}

TEST_F(PinTest, ClosingEverythingEndsTheCountdownAndClosesThumbnailsPinsAndEditors)
{
    const Screen screen = screens::all()[0];
    pin(picture());
    ASSERT_TRUE(controller->previews().replaceCapture(picture(), screen));
    controller->annotate(picture(), 1, std::nullopt, std::nullopt);
    controller->captureAfterDelay(5);
    ASSERT_TRUE(controller->delayPanel() && controller->delayPanel()->isVisible());
    ASSERT_EQ(controller->previews().previews().size(), 1u);
    ASSERT_EQ(controller->editors().size(), 1u);

    controller->closeEverythingForTesting();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->delayedCapture().counting());
    EXPECT_TRUE(!controller->delayPanel() || !controller->delayPanel()->isVisible());
    EXPECT_TRUE(controller->previews().previews().empty());
    EXPECT_TRUE(controller->pins().pins().empty());
    EXPECT_TRUE(controller->editors().empty());
    EXPECT_TRUE(controller->previewQuickTitlesForTesting().empty());
}

TEST_F(PinTest, ZoomStopsAtItsLimitsAndKeepsTheCentre)
{
    PinnedImage& p = pin(picture(400, 200));
    const QPointF middle = centre(p.panel());
    p.resize(100);
    EXPECT_EQ(p.zoom(), PinnedImage::maxZoom);
    EXPECT_EQ(p.panel().size(), QSize(1600, 800));
    EXPECT_NEAR(centre(p.panel()).x(), middle.x(), 1);
    EXPECT_NEAR(centre(p.panel()).y(), middle.y(), 1);
    for (int i = 0; i < 200; ++i)
        p.resize(-0.5);
    EXPECT_EQ(p.zoom(), PinnedImage::minZoom);
    EXPECT_EQ(p.panel().size(), QSize(80, 40));
    EXPECT_NEAR(centre(p.panel()).x(), middle.x(), 1);

    QMenu* menu = p.menu().release();
    item(*menu, "Actual Size").trigger();
    delete menu;
    EXPECT_EQ(p.zoom(), 1);
    EXPECT_EQ(p.panel().size(), p.baseSize());
}

TEST_F(PinTest, TheWheelZoomsByNotchesOrByPixels)
{
    PinnedImage& p = pin(picture(400, 200));
    QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&p.view(), &notch);
    EXPECT_DOUBLE_EQ(p.zoom(), 1.04);
    QWheelEvent pixels(QPointF(10, 10), QPointF(10, 10), QPoint(0, -25), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&p.view(), &pixels);
    EXPECT_DOUBLE_EQ(p.zoom(), 1.04 * 0.9);
}

TEST_F(PinTest, ClickingThroughLowersAnOpaquePinAndAltMakesItGrabbable)
{
    PinnedImage& p = pin(picture());
    bool alt = false;
    p.optionHeld = [&] { return alt; };
    QMenu* menu = p.menu().release();
    item(*menu, "Click Through (hold ⌥ to move it)").trigger();
    delete menu;
    EXPECT_TRUE(p.clickThrough());
    EXPECT_NEAR(p.panel().windowOpacity(), 0.6, 0.01);
    EXPECT_TRUE(p.panel().ignoresMouseEvents());
    EXPECT_TRUE(p.panel().isVisible());
    EXPECT_TRUE(p.watchingOption());

    alt = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.panel().ignoresMouseEvents(); }, 1000));
    EXPECT_TRUE(p.view().highlighted());
    alt = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.panel().ignoresMouseEvents(); }, 1000));
    EXPECT_FALSE(p.view().highlighted());

    menu = p.menu().release();
    item(*menu, "Stop Clicking Through").trigger();
    delete menu;
    EXPECT_FALSE(p.panel().ignoresMouseEvents());
    EXPECT_FALSE(p.watchingOption());
    EXPECT_NEAR(p.panel().windowOpacity(), 0.6, 0.01) << "leaving does not restore it";

    // Already translucent: it stays as it is.
    PinnedImage& half = pin(picture());
    menu = half.menu().release();
    item(*menu, "Opacity 50%").trigger();
    item(*menu, "Click Through (hold ⌥ to move it)").trigger();
    delete menu;
    EXPECT_NEAR(half.panel().windowOpacity(), 0.5, 0.01);
}

TEST_F(PinTest, TheMenuListsTheFirstThreeCodesWithShortenedTitles)
{
    PinnedImage& p = pin(picture());
    const std::string forty(40, 'a');
    const std::string fortyOne = std::string(40, 'b') + "c";
    p.setCodesForTesting({{"https://example.com/x", {}}, {forty, {}}, {fortyOne, {}}, {"fourth", {}}});
    std::unique_ptr<QMenu> menu = p.menu();
    const std::vector<QString> expected{
        "Copy", "Save…", "Annotate", "-", "Open example.com", "Copy “https://example.com/x”", "-",
        QString("Copy “%1”").arg(QString::fromStdString(forty)), "-",
        QString("Copy “%1…”").arg(QString::fromStdString(std::string(40, 'b'))), "-",
        "Click Through (hold ⌥ to move it)", "Opacity 100%", "Opacity 75%", "Opacity 50%", "Opacity 25%",
        "Actual Size", "-", "Close"};
    EXPECT_EQ(titles(*menu), expected);

    menu->actions()[9]->trigger();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), fortyOne) << "the whole text";
    EXPECT_EQ(toastText(), "Copied");
}

TEST_F(PinTest, CopyFromAPinLeavesTheHistoryAloneAndAnnotateClosesIt)
{
    PinnedImage& p = pin(picture(), 2);
    std::optional<double> scale;
    controller->delivery().setAnnotate([&](const QImage&, double at, const std::optional<CaptureTaken>& taken) {
        scale = at;
        EXPECT_FALSE(taken.has_value());
    });
    const std::size_t rows = history().size();
    std::unique_ptr<QMenu> menu = p.menu();
    item(*menu, "Copy").trigger();
    EXPECT_TRUE(board().data(desktop::pasteboardType::png).has_value());
    EXPECT_EQ(toastText(), "Copied");
    settle();
    EXPECT_EQ(history().size(), rows);

    item(*menu, "Annotate").trigger();
    EXPECT_EQ(scale, 2.0);
    EXPECT_TRUE(controller->pins().pins().empty());
}

TEST_F(PinTest, EscapeAndADoubleClickCloseButATripleClickDrags)
{
    PinnedImage& first = pin(picture());
    QTest::keyClick(&first.view(), Qt::Key_Escape);
    EXPECT_TRUE(controller->pins().pins().empty());

    PinnedImage& second = pin(picture());
    QTest::mouseDClick(&second.view(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(controller->pins().pins().empty());

    PinnedImage& moved = pin(picture());
    const QPoint before = moved.panel().pos();
    QTest::mousePress(&moved.view(), Qt::LeftButton, {}, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 50), moved.view().mapToGlobal(QPointF(80, 50)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&moved.view(), &move);
    QTest::mouseRelease(&moved.view(), Qt::LeftButton, {}, QPoint(80, 50));
    EXPECT_EQ(moved.panel().pos(), before + QPoint(60, 30));
    EXPECT_EQ(controller->pins().pins().size(), 1u);
}

TEST_F(PinTest, LiveTextSelectsTheWordsDraggedOverAndCopiesThem)
{
    PinnedImage& p = pin(picture(400, 100));
    LiveText text;
    text.lines = {"alpha beta", "gamma"};
    text.words = {{"alpha", {10, 10, 60, 20}, 0}, {"beta", {80, 10, 50, 20}, 0}, {"gamma", {10, 50, 70, 20}, 1}};
    p.setAnalysisForTesting(text);
    EXPECT_EQ(text.transcript(), "alpha beta\ngamma");

    QTest::mousePress(&p.view(), Qt::LeftButton, {}, QPoint(90, 20)); // on "beta"
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 60), p.view().mapToGlobal(QPointF(30, 60)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&p.view(), &move);
    QTest::mouseRelease(&p.view(), Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_EQ(p.view().selectedWords(), (std::vector<std::size_t>{1, 2}));
    QTest::keyClick(&p.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "beta\ngamma");

    std::unique_ptr<QMenu> menu = p.menu();
    item(*menu, "Highlight Text").trigger();
    EXPECT_TRUE(p.view().showsTextHighlights());
    menu = p.menu();
    ASSERT_TRUE(find(*menu, "Hide Text Highlights"));
    item(*menu, "Copy All Text").trigger();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "alpha beta\ngamma");
    EXPECT_EQ(toastText(), "Copied text");
}

// A pinned picture's words, line by line, at made-up places: word i of a
// line stands at x = 10 + 110 i, lines 40 apart.
LiveText wordsOf(const std::vector<std::vector<std::string>>& lines)
{
    LiveText text;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        std::string joined;
        for (std::size_t i = 0; i < lines[line].size(); ++i) {
            text.words.push_back({lines[line][i], {10 + 110 * int(i), 10 + 40 * int(line), 100, 24}, int(line)});
            joined += (i ? " " : "") + lines[line][i];
        }
        text.lines.push_back(joined);
    }
    text.findData();
    return text;
}

QPoint middleOf(const LiveText& text, std::size_t word)
{
    const PixelRect& box = text.words[word].box;
    return QPoint(int(box.x + box.width / 2), int(box.y + box.height / 2));
}

TEST(LiveTextData, FindsLinksMailPhoneNumbersAddressesAndDatesAmongTheWords)
{
    const LiveText text = wordsOf({{"Visit", "example.com,", "or", "mail", "team@example.org"},
                                   {"Call", "(650)", "253-0000", "by", "12.05.2024"},
                                   {"at", "1", "Main", "St,", "Springfield,"}, {"IL", "62701", "on", "Monday,", "May", "12"}});
    using Kind = LiveText::Data::Kind;
    const std::vector<LiveText::Data> expected{
        {Kind::link, "http://example.com", {1}},
        {Kind::mail, "mailto:team@example.org", {4}},
        {Kind::phoneNumber, "(650) 253-0000", {6, 7}},
        {Kind::date, "12.05.2024", {9}},
        {Kind::address, "1 Main St, Springfield,\nIL 62701", {11, 12, 13, 14, 15, 16}},
        {Kind::date, "Monday, May 12", {18, 19, 20}},
    };
    EXPECT_EQ(text.data, expected);
    EXPECT_EQ(text.dataOf(7), 2u);
    EXPECT_EQ(text.dataOf(0), std::nullopt);
    EXPECT_TRUE(LiveText{}.data.empty());
}

TEST_F(PinTest, AClickOnMarkedTextOpensLinksAndMailAndCopiesTheRest)
{
    PinnedImage& p = pin(picture(700, 100));
    const LiveText text = wordsOf({{"Visit", "example.com", "or", "team@example.org"},
                                   {"Call", "(650)", "253-0000", "by", "12.05.2024"}});
    ASSERT_EQ(text.data.size(), 4u);
    p.setAnalysisForTesting(text);
    SimDesktop& desktop = SimDesktop::shared();
    desktop.openedURLs.clear();
    board().setString("before");
    const auto click = [&](std::size_t word) {
        QTest::mouseClick(&p.view(), Qt::LeftButton, {}, middleOf(text, word));
    };

    click(1);
    click(3);
    EXPECT_EQ(desktop.openedURLs, (std::vector<QUrl>{QUrl("http://example.com"), QUrl("mailto:team@example.org")}));
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "before") << "opening copies nothing";
    EXPECT_TRUE(p.view().selectedWords().empty()) << "a click that acts selects nothing";

    struct Copy {
        std::size_t word;
        std::string copied;
    };
    for (const Copy& c : {Copy{6, "(650) 253-0000"}, Copy{5, "(650) 253-0000"}, Copy{8, "12.05.2024"}}) {
        board().setString("before");
        click(c.word);
        EXPECT_EQ(board().string(desktop::pasteboardType::string), c.copied) << text.words[c.word].text;
        EXPECT_EQ(toastText(), "Copied");
    }
    EXPECT_EQ(desktop.openedURLs.size(), 2u);

    // A plain word is only selected; a drag from a link selects, it opens nothing.
    board().setString("before");
    click(0);
    EXPECT_EQ(p.view().selectedWords(), std::vector<std::size_t>{0});
    QTest::mousePress(&p.view(), Qt::LeftButton, {}, middleOf(text, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(middleOf(text, 2)), p.view().mapToGlobal(QPointF(middleOf(text, 2))),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&p.view(), &move);
    QTest::mouseRelease(&p.view(), Qt::LeftButton, {}, middleOf(text, 2));
    EXPECT_EQ(p.view().selectedWords(), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(desktop.openedURLs.size(), 2u);
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "before");

    // The pointer shows what a click does.
    QTest::mouseMove(&p.view(), middleOf(text, 1));
    EXPECT_EQ(p.view().cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&p.view(), middleOf(text, 0));
    EXPECT_EQ(p.view().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PinTest, RecognisedLinksAddressesPhoneNumbersAndDatesAreUnderlinedAndAct)
{
    PinnedImage& p = pin(text({"Visit example.com or write to team@example.org", "Call (650) 253-0000 before 12.05.2024"}), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        PinnedImage::waitForTesting();
        return p.analysis().has_value();
    }, 30000));
    const LiveText& text = *p.analysis();
    std::map<LiveText::Data::Kind, LiveText::Data> byKind;
    for (const LiveText::Data& data : text.data)
        byKind.emplace(data.kind, data);
    using Kind = LiveText::Data::Kind;
    ASSERT_EQ(byKind.size(), 4u) << text.transcript();
    EXPECT_EQ(byKind[Kind::link].value, "http://example.com");
    EXPECT_EQ(byKind[Kind::mail].value, "mailto:team@example.org");
    EXPECT_EQ(byKind[Kind::phoneNumber].value, "(650) 253-0000");
    EXPECT_EQ(byKind[Kind::date].value, "12.05.2024");

    p.panel().show();
    const QImage painted = p.view().grab().toImage();
    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
        painted.save(QDir(QString::fromUtf8(folder)).filePath("pin-live-text-data.png"));
    // The accent just below each marked word, and below no other; the view
    // may show the picture smaller than its pixels.
    const QColor accent = p.view().palette().color(QPalette::Highlight);
    const double ratio = painted.devicePixelRatio();
    const double scale = double(p.view().width()) / p.image().width();
    const auto inView = [scale](const PixelRect& box) {
        return QRectF(box.x * scale, box.y * scale, box.width * scale, box.height * scale);
    };
    const auto underlined = [&](const PixelRect& box) {
        const QRectF word = inView(box);
        int accented = 0;
        for (int x = int(word.left()); x < int(word.right()); ++x)
            for (int y = int(word.bottom()); y <= int(word.bottom()) + 2; ++y) {
                const QColor colour(painted.pixel(int(x * ratio), int(y * ratio)));
                accented += std::abs(colour.hue() - accent.hue()) < 20 && colour.saturation() > 100;
            }
        return accented > int(word.width()) / 2;
    };
    for (const auto& [kind, data] : byKind)
        EXPECT_TRUE(underlined(text.words[data.words.front()].box)) << data.value;
    EXPECT_FALSE(underlined(text.words.front().box)) << "a plain word, " << text.words.front().text;

    SimDesktop& desktop = SimDesktop::shared();
    desktop.openedURLs.clear();
    const auto click = [&](std::size_t word) {
        QTest::mouseClick(&p.view(), Qt::LeftButton, {}, inView(text.words[word].box).center().toPoint());
    };
    for (Kind kind : {Kind::link, Kind::mail})
        click(byKind[kind].words.front());
    EXPECT_EQ(desktop.openedURLs, (std::vector<QUrl>{QUrl("http://example.com"), QUrl("mailto:team@example.org")}));
    for (Kind kind : {Kind::phoneNumber, Kind::date}) {
        click(byKind[kind].words.back());
        EXPECT_EQ(board().string(desktop::pasteboardType::string), byKind[kind].value);
        EXPECT_EQ(toastText(), "Copied");
    }
}

TEST_F(PinTest, APictureWithoutTextOffersNoTextItems)
{
    PinnedImage& p = pin(picture());
    p.setAnalysisForTesting(LiveText{});
    std::unique_ptr<QMenu> menu = p.menu();
    EXPECT_FALSE(find(*menu, "Copy All Text"));
    EXPECT_FALSE(find(*menu, "Highlight Text"));
}

TEST_F(PinTest, TheRecogniserFindsTheWordsOfAPinnedPicture)
{
    PinnedImage& p = pin(text({"Quillmere pins pictures"}), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        PinnedImage::waitForTesting();
        return p.analysis().has_value() && p.codes().has_value();
    }, 30000));
    EXPECT_NE(p.analysis()->transcript().find("pins"), std::string::npos);
    EXPECT_GE(p.analysis()->words.size(), 3u);
    EXPECT_TRUE(p.codes()->empty());
}

TEST(LiveTextFind, FindsThePhraseAmongTheWordsOrTakesThemAll)
{
    LiveText text;
    text.lines = {"Note: Make room for", "what matters.", "大切な こと"};
    text.words = {{"Note:", {0, 0, 10, 10}, 0},  {"Make", {0, 0, 10, 10}, 0},     {"room", {0, 0, 10, 10}, 0},
                  {"for", {0, 0, 10, 10}, 0},    {"what", {0, 0, 10, 10}, 1},     {"matters.", {0, 0, 10, 10}, 1},
                  {"大切な", {0, 0, 10, 10}, 2}, {"こと", {0, 0, 10, 10}, 2}};
    struct Case {
        const char* phrase;
        std::vector<std::size_t> words;
    };
    for (const Case& c : std::vector<Case>{
             {"Make room for what matters.", {1, 2, 3, 4, 5}},
             {"room", {2}},
             {"大切なこと", {6, 7}},
             {"make room", {0, 1, 2, 3, 4, 5, 6, 7}},
             {"", {0, 1, 2, 3, 4, 5, 6, 7}},
         })
        EXPECT_EQ(text.find(c.phrase), c.words) << c.phrase;
    EXPECT_TRUE(LiveText{}.find("room").empty());
}

TEST_F(PinTest, ChosenWordsBecomeTheOnlySelection)
{
    PinnedImage& p = pin(picture(400, 100));
    p.view().selectWords({0, 2});
    EXPECT_EQ(p.view().selectedWords(), (std::vector<std::size_t>{0, 2}));
    p.view().selectWords({1});
    EXPECT_EQ(p.view().selectedWords(), (std::vector<std::size_t>{1}));
}

TEST(LiveTextLanguages, EachInterfaceLanguageReadsWithItsOwnModelAndEnglish)
{
    EXPECT_EQ(LiveText::languagesFor("en"), "eng");
    EXPECT_EQ(LiveText::languagesFor("zh-Hans"), "chi_sim+eng");
    EXPECT_EQ(LiveText::languagesFor("ja"), "jpn+eng");
    EXPECT_EQ(LiveText::languagesFor("de"), "deu+eng");
    EXPECT_EQ(LiveText::languagesFor(""), "") << "following the system keeps the usual languages";
}

} // namespace
} // namespace quillmere
