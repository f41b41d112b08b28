#include "DeliveryFixture.h"

#include "app/capture/CapturePins.h"
#include "app/capture/CapturePreview.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/PinnedImage.h"
#include "app/capture/PreviewView.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/kit/BitmapImage.h"
#include "platform/desktop/Sharing.h"
#include "platform/media/CodePicture.h"

#include <QAction>
#include <QMenu>

#include <QEnterEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace testing;
using namespace std::chrono_literals;

const std::vector<QString> fiveQuick{"Share…", "Copy the text in it", "Text Tools", "Hide private details",
                                     "Put on a background"};

Screen screenWith(desktop::Rect visible)
{
    Screen screen = screens::all().front();
    screen.visibleFrame = visible;
    return screen;
}

void hover(PreviewView& view, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&view, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&view, &leave);
    }
}

// A QR code of that text on a plain backdrop.
QImage codePicture(const std::string& text)
{
    const auto code = media::drawCode(text, media::Symbology::qr, 6, 24);
    EXPECT_TRUE(code);
    QImage image(code->width, code->height, QImage::Format_RGBA8888);
    for (int y = 0; y < code->height; ++y)
        std::memcpy(image.scanLine(y), code->pixels.data() + std::size_t(y) * code->width * 4, code->width * 4);
    return image;
}

class ThumbnailTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        CapturePreview::setTiming({8s, 10ms, 10ms});
    }
    void TearDown() override
    {
        controller->previews().dismissAll();
        controller->pins().closeAll();
        CapturePreview::setTiming({});
        DeliveryTest::TearDown();
    }

    static std::unique_ptr<CapturePreview> thumbnail(const QImage& image, double scale, PreviewActions actions = {})
    {
        for (const QString& title : fiveQuick)
            actions.quick.push_back({title, "eye.slash", [] {}});
        return std::make_unique<CapturePreview>(image, scale, std::nullopt, std::move(actions));
    }

    CapturePreview& newest() { return *controller->previews().previews().back(); }

    void settleAll()
    {
        settle();
        controller->previews().waitForTesting();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

struct SizeCase {
    QSizeF points;
    int quick, rows;
    QSize panel;
};

TEST(CapturePreviewSize, FitsThePictureButLeavesRoomForTheButtons)
{
    const SizeCase cases[] = {
        {{20, 10}, 5, 2, {224, 104}},     // tiny: the buttons decide
        {{1500, 1000}, 5, 2, {240, 160}}, // 3000 × 2000 px at 2
        {{240, 400}, 5, 2, {224, 170}},   // tall: fitted height, buttons' width
        {{400, 60}, 1, 2, {240, 104}},    // a recording's single quick button
        {{100, 100}, 1, 0, {200, 100}},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CapturePreview::panelSize(c.points, c.quick, c.rows), c.panel) << c.points.width();
}

TEST_F(ThumbnailTest, StacksUpwardsButNeverAboveTheVisibleFrame)
{
    auto low = thumbnail(picture(3000, 2000), 2);
    EXPECT_EQ(low->panel().size(), QSize(240, 160));
    const Screen tall = screenWith({{0, 0}, {1440, 876}});
    low->show(tall, 0);
    EXPECT_EQ(low->panel().frame().origin, (desktop::Point{20, 20}));
    auto second = thumbnail(picture(20, 10), 1);
    second->show(tall, 1);
    EXPECT_EQ(second->panel().frame().origin, (desktop::Point{20, 210}));

    auto high = thumbnail(picture(20, 10), 1);
    high->show(screenWith({{0, 0}, {1440, 500}}), 3);
    EXPECT_EQ(high->panel().frame().maxY(), 480) << "20 pt below the top";
}

TEST_F(ThumbnailTest, FadesInAndStaysWhileThePointerRestsOnIt)
{
    CapturePreview::setTiming({300ms, 10ms, 10ms});
    auto preview = thumbnail(picture(), 1);
    int closed = 0;
    preview->onClose = [&] { ++closed; };
    preview->show(screen(), 0);
    EXPECT_TRUE(preview->panel().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->panel().windowOpacity() == 1.0; }, 1000));

    hover(preview->view(), true);
    EXPECT_TRUE(preview->hovering());
    QTest::qWait(500); // past its lifetime
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(preview->panel().isVisible());

    hover(preview->view(), false);
    QTest::qWait(150);
    EXPECT_EQ(closed, 0) << "a full lifetime again after leaving";
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->panel().isVisible(); }, 1000));
    EXPECT_EQ(preview->panel().windowOpacity(), 0.0);
}

TEST_F(ThumbnailTest, DismissingTwiceTellsTheOwnerOnce)
{
    auto preview = thumbnail(picture(), 1);
    int closed = 0;
    preview->onClose = [&] { ++closed; };
    preview->show(screen(), 0);
    preview->dismiss();
    preview->dismiss();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->panel().isVisible(); }, 1000));
}

TEST_F(ThumbnailTest, TheCloseButtonRunsItsActionFirstThenDismisses)
{
    std::vector<std::string> order;
    PreviewActions actions;
    actions.close = [&] { order.push_back("close"); };
    auto preview = thumbnail(picture(), 1, std::move(actions));
    preview->onClose = [&] { order.push_back("dismissed"); };
    preview->show(screen(), 0);
    hover(preview->view(), true);
    ASSERT_TRUE(preview->view().closeButton()->isVisible());
    QTest::mouseClick(preview->view().closeButton(), Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "dismissed"}));
}

TEST_F(ThumbnailTest, RowButtonsAndADoubleClickReachTheirActions)
{
    std::vector<std::string> ran;
    PreviewActions actions;
    actions.copy = [&] { ran.push_back("copy"); };
    actions.save = [&] { ran.push_back("save"); };
    actions.annotate = [&] { ran.push_back("annotate"); };
    actions.pin = [&] { ran.push_back("pin"); };
    auto preview = thumbnail(picture(), 1, std::move(actions));
    preview->show(screen(), 0);
    hover(preview->view(), true);
    std::vector<QString> titles;
    for (PreviewButtonView* button : preview->view().rowButtons()) {
        titles.push_back(button->button().title);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Copy", "Save", "Annotate", "Pin (screenshot)"}));
    QTest::mouseDClick(&preview->view(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(ran, (std::vector<std::string>{"copy", "save", "annotate", "pin", "annotate"}));
    EXPECT_FALSE(preview->dismissed()) << "the actions dismiss where they want to";
}

TEST_F(ThumbnailTest, AQuickButtonAddedLaterShowsAtOnceAndTheSizeStays)
{
    auto preview = thumbnail(picture(), 1);
    preview->show(screen(), 0);
    const QSize size = preview->panel().size();
    hover(preview->view(), true);
    preview->extras().append({"Open example.com", "qrcode", [] {}});
    ASSERT_EQ(preview->view().quickButtons().size(), 6u);
    EXPECT_EQ(preview->view().quickButtons().back()->tip(), "Open example.com");
    EXPECT_TRUE(preview->view().quickButtons().back()->isVisible());
    EXPECT_EQ(preview->panel().size(), size);
}

TEST_F(ThumbnailTest, ADragOffersTheFileOrElseThePicture)
{
    auto without = thumbnail(picture(), 1);
    std::unique_ptr<QMimeData> data(without->view().dragData());
    EXPECT_FALSE(data->hasUrls());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(240, 120));

    const std::filesystem::path file = folder.path() / "shot.png";
    std::ofstream(file) << "png";
    CapturePreview with(picture(), 1, file, PreviewActions{});
    data.reset(with.view().dragData());
    ASSERT_TRUE(data->hasUrls());
    EXPECT_EQ(data->urls().front().toLocalFile().toStdString(), file.string());
}

TEST_F(ThumbnailTest, TheBadgeHidesWhileThePointerIsOver)
{
    CapturePreview preview(picture(), 1, std::nullopt, QStringLiteral("GIF · 0:04"), {}, {}, [] {}, [] {});
    EXPECT_TRUE(preview.view().badgeShown());
    hover(preview.view(), true);
    EXPECT_FALSE(preview.view().badgeShown());
    hover(preview.view(), false);
    EXPECT_TRUE(preview.view().badgeShown());
}

TEST_F(ThumbnailTest, ADeliveredCaptureGetsTheFiveQuickButtonsAndTheNewestIsReported)
{
    EXPECT_TRUE(controller->previews().quickTitlesForTesting().empty());
    deliver(picture());
    deliver(picture(100, 80));
    settleAll();
    const auto& open = controller->previews().previews();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(controller->previews().quickTitlesForTesting(), fiveQuick);
    EXPECT_TRUE(std::unique_ptr<QMimeData>(open.back()->view().dragData())->hasUrls())
        << "an unsaved capture drags a temporary copy";

    // Closing the first leaves the second where it is.
    CapturePreview* second = open.back();
    const auto place = second->panel().frame();
    open.front()->dismiss();
    ASSERT_EQ(controller->previews().previews().size(), 1u);
    EXPECT_EQ(controller->previews().previews().front(), second);
    EXPECT_EQ(second->panel().frame(), place);
}

struct CodeCase {
    const char* text;
    std::optional<QString> button;
};

TEST_F(ThumbnailTest, AWebAddressInACodeAddsAnOpenButton)
{
    const CodeCase cases[] = {
        {"https://example.com/path?q=1", QStringLiteral("Open example.com")},
        {"ftp://example.com/file", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        {"plainword", std::nullopt},
    };
    for (const CodeCase& c : cases) {
        deliver(codePicture(c.text));
        settleAll();
        std::vector<QString> expected = fiveQuick;
        if (c.button)
            expected.push_back(*c.button);
        EXPECT_EQ(controller->previews().quickTitlesForTesting(), expected) << c.text;
        if (c.button) {
            newest().extras().quick().back().action();
            ASSERT_FALSE(SimDesktop::shared().openedURLs.empty());
            EXPECT_EQ(SimDesktop::shared().openedURLs.back(), QUrl(c.text));
            EXPECT_FALSE(newest().dismissed()) << "the thumbnail stays";
        }
        controller->previews().dismissAll();
    }
}

TEST_F(ThumbnailTest, AThumbnailNoLongerShownWhenTheCodeIsReadGetsNoButton)
{
    controller->delivery().finishImage(codePicture("https://example.com"), CaptureContext{screen(), std::nullopt});
    controller->delivery().waitForTesting();
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->previews().previews().size(), 1u);
    CapturePreview& shown = newest();
    shown.panel().orderOut(); // gone from the screen, not yet from the list
    settleAll();
    EXPECT_EQ(shown.extras().quick().size(), 5u);
}

TEST_F(ThumbnailTest, CopyPutsThePictureOnThePasteboardWithoutAHistoryEntry)
{
    preferences.setCaptureCopy(false);
    deliver(picture());
    const std::size_t rows = history().size();
    newest().view().rowButtons().front()->click();
    EXPECT_TRUE(board().data(desktop::pasteboardType::png).has_value());
    EXPECT_EQ(toastText(), "Copied");
    settle();
    EXPECT_EQ(history().size(), rows);
    EXPECT_TRUE(controller->previews().previews().empty());
}

TEST_F(ThumbnailTest, SaveWritesAnotherFileUnderTheNextFreeName)
{
    preferences.setCaptureSave(true);
    deliver(picture());
    ASSERT_EQ(saved().size(), 1u);
    newest().view().rowButtons()[1]->click();
    EXPECT_EQ(saved().size(), 2u);
    EXPECT_EQ(toastText(), "Saved to Captures");
    EXPECT_TRUE(controller->previews().previews().empty());
}

TEST_F(ThumbnailTest, AnnotateAndPinDismissFirstAndPinTheBareFramedPictureOfAWatermarkedCapture)
{
    const Watermark watermark = tiledWatermark();
    alwaysWatermark(watermark);
    std::optional<CaptureTaken> edited;
    controller->delivery().setAnnotate([&](const QImage&, double, const std::optional<CaptureTaken>& taken) {
        edited = taken;
    });
    preferences.setCaptureOpenEditor(false);

    for (bool onPins : {false, true}) {
        preferences.setWatermarkOnPins(onPins);
        deliver(picture());
        newest().view().rowButtons()[3]->click(); // Pin
        ASSERT_FALSE(controller->pins().pins().empty());
        const QImage pinned = controller->pins().pins().back()->image();
        EXPECT_EQ(toBitmap(pinned) == toBitmap(picture().convertToFormat(QImage::Format_RGBA8888)), !onPins) << onPins;
    }
    deliver(picture());
    newest().view().rowButtons()[2]->click(); // Annotate
    ASSERT_TRUE(edited && edited->watermarked());
    EXPECT_TRUE(controller->previews().previews().empty());
}

TEST_F(ThumbnailTest, NothingPrivateLeavesEverythingButTheDismissedThumbnail)
{
    deliver(picture());
    const auto before = board().changeCount();
    const std::size_t rows = history().size();
    newest().extras().quick()[3].action(); // Hide private details
    EXPECT_TRUE(controller->previews().previews().empty());
    settleAll();
    EXPECT_EQ(toastText(), "Nothing private found");
    EXPECT_EQ(board().changeCount(), before);
    EXPECT_EQ(history().size(), rows);
    EXPECT_TRUE(controller->previews().previews().empty());
}

TEST_F(ThumbnailTest, OnePrivateDetailIsHiddenAndDeliveredAgain)
{
    deliver(text({"Write to jane.doe@example.com today"}));
    newest().extras().quick()[3].action();
    settleAll();
    EXPECT_EQ(toastText(), "Hid 1 private detail");
    ASSERT_EQ(controller->previews().previews().size(), 1u);
    ASSERT_TRUE(controller->previews().lastReplacedForTesting());
}

TEST_F(ThumbnailTest, APictureThatCannotBeEncodedIsNotDeliveredAgain)
{
    const auto before = board().changeCount();
    EXPECT_FALSE(controller->previews().replaceCapture(QImage(), screen()));
    EXPECT_EQ(board().changeCount(), before);
    EXPECT_TRUE(controller->previews().previews().empty());
    EXPECT_FALSE(controller->previews().lastReplacedForTesting());
}

TEST_F(ThumbnailTest, AWatermarkedCaptureIsRedrawnOnItsBackgroundNotFramedWithTheOldWatermark)
{
    Watermark watermark;
    watermark.text = "Q";
    watermark.opacity = 1;
    alwaysWatermark(watermark);
    Backdrop backdrop = preferences.backdrop();
    backdrop.padding = 20;
    preferences.setBackdrop(backdrop);
    deliver(picture());
    newest().extras().quick()[4].action(); // Put on a background
    settleAll();
    const auto& replaced = controller->previews().lastReplacedForTesting();
    ASSERT_TRUE(replaced);

    // The same parts composed afresh, which is what a redraw gives.
    CaptureTaken taken;
    taken.picture = picture().convertToFormat(QImage::Format_RGBA8888);
    taken.backdrop = preferences.backdrop();
    taken.watermark = watermark;
    const QImage expected = CaptureDelivery::compose(taken, screen().backingScale, BackdropRenderer::wallpaper(screen())).output;
    EXPECT_EQ(toBitmap(*replaced), toBitmap(expected));
    EXPECT_TRUE(newest().panel().isVisible());
}

// The menu "Share…" opened, and its titles.
QMenu* shareMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "shareMenu" && widget->isVisible())
            return static_cast<QMenu*>(widget);
    return nullptr;
}

std::vector<QString> titlesOf(QMenu& menu)
{
    std::vector<QString> titles;
    for (QAction* action : menu.actions())
        titles.push_back(action->text());
    return titles;
}

TEST_F(ThumbnailTest, ShareOffersTheFileToOtherProgramsOrCopiesThePictureWithoutOne)
{
    desktop::sharing::simRequests().clear();
    deliver(picture());
    CapturePreview& preview = newest();
    preview.extras().quick()[0].action();
    QMenu* menu = shareMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titlesOf(*menu), (std::vector<QString>{"Open With…", "Send by E-mail…", "Copy File"}));
    EXPECT_EQ(CapturePreviews::shareTitles(std::filesystem::path("/tmp/shot.png")), titlesOf(*menu));
    menu->actions()[1]->trigger();
    ASSERT_EQ(desktop::sharing::simRequests().size(), 1u);
    EXPECT_EQ(desktop::sharing::simRequests().front().service, desktop::sharing::Service::email);
    EXPECT_TRUE(desktop::sharing::simRequests().front().file.isLocalFile());
    menu->close();
    EXPECT_FALSE(preview.dismissed()) << "the thumbnail stays";

    QWidget anchor;
    CapturePreviews::share(anchor, std::nullopt, picture());
    menu = shareMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titlesOf(*menu), std::vector<QString>{"Copy Image"});
    EXPECT_EQ(CapturePreviews::shareTitles(std::nullopt), titlesOf(*menu));
    menu->actions()[0]->trigger();
    EXPECT_TRUE(board().data(desktop::pasteboardType::png).has_value());
    ASSERT_FALSE(board().items().empty());
    EXPECT_TRUE(board().items().front().provider(desktop::pasteboardType::tiff)) << "offered, made when read";
    const auto tiff = board().data(desktop::pasteboardType::tiff);
    ASSERT_TRUE(tiff);
    EXPECT_TRUE(tiff->startsWith("II*") || tiff->startsWith("MM")) << "a TIFF file";
    menu->close();
}

TEST_F(ThumbnailTest, CopyTheTextInItCopiesTheTextAndTextToolsTakeThePicture)
{
    deliver(text({"Pinned words stay readable"}));
    newest().extras().quick()[1].action();
    EXPECT_FALSE(newest().dismissed());
    settleAll();
    const auto copied = board().string(desktop::pasteboardType::string);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->find("readable"), std::string::npos);

    std::optional<QSize> tools;
    controller->previews().setShowTextTools([&](const QImage& shown, const Screen&) { tools = shown.size(); });
    newest().extras().quick()[2].action();
    EXPECT_EQ(tools, text({"Pinned words stay readable"}).size());
    EXPECT_TRUE(controller->previews().previews().empty());
}

} // namespace
} // namespace quillmere
