#include "tests/app/capture/DeliveryFixture.h"

#include "app/capture/TextTools.h"
#include "app/capture/TextToolsPanel.h"
#include "app/capture/TranslationControls.h"
#include "app/kit/Spinner.h"
#include "core/capture/ScreenshotPunctuation.h"
#include "core/capture/ScreenshotTable.h"
#include "platform/media/SimTranslation.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quillmere::testing {
namespace {

// A little price list: each row's cells far apart, as a spreadsheet shows them.
QImage table()
{
    QImage image(900, 220, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    const std::vector<std::pair<QString, QString>> rows = {{"Item", "Price"}, {"Tea", "12"}, {"Cake", "30"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        painter.drawText(QPointF(30, 60 + 60 * i), rows[i].first);
        painter.drawText(QPointF(520, 60 + 60 * i), rows[i].second);
    }
    return image;
}

class TextToolsTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        SimTranslation::shared().reset();
    }
    void TearDown() override
    {
        SimTranslation::shared().reset();
        DeliveryTest::TearDown();
    }

    TextToolsPanel& panel() const { return controller->textTools(); }

    // Opens the window on the primary screen and waits for its lines.
    TextTools& open(const QImage& image)
    {
        controller->showTextTools(image, screen());
        TextTools* view = panel().view();
        EXPECT_TRUE(view);
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->lines().has_value(); }, 30000));
        return *view;
    }

    static std::string joined(const std::vector<ScreenshotLine>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += (text.empty() ? "" : "\n") + line.text;
        return text;
    }

    // Chooses a direction and waits for the attempt to end.
    static void translate(TextTools& view, int direction = 0)
    {
        TranslationControls* controls = view.translation();
        ASSERT_TRUE(controls);
        controls->menu()->actions().at(direction)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([controls] { return !controls->busy(); }, 20000));
    }

    std::optional<std::string> pasted() const { return board().string(desktop::pasteboardType::string); }
};

TEST_F(TextToolsTest, TheWindowStartsAtItsShareOfTheScreenCentredInIt)
{
    struct Row {
        desktop::Size visible;
        QSize content;
    };
    const std::vector<Row> rows = {
        {{1000, 600}, {820, 480}},
        {{1920, 1200}, {820, 560}},
        {{700, 400}, {630, 320}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextToolsPanel::contentSize(row.visible), row.content) << row.visible.width;

    controller->showTextTools(picture(), screen());
    QWidget* window = panel().panel();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Text Tools");
    EXPECT_EQ(window->size(), TextToolsPanel::contentSize(screen().visibleFrame.size));
    EXPECT_EQ(window->minimumSize(), QSize(500, 260));
    const desktop::Rect frame = desktop::screens::fromQt(QRectF(window->geometry()));
    EXPECT_NEAR(frame.midX(), screen().visibleFrame.midX(), 1);
    EXPECT_NEAR(frame.midY(), screen().visibleFrame.midY(), 1);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(TextToolsTest, APictureWithoutTextShowsProgressThenNoTextAndNoButtons)
{
    controller->showTextTools(picture(), screen());
    TextTools* view = panel().view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->spinner()->isVisibleTo(view));
    EXPECT_FALSE(view->copyTable()->isVisibleTo(view));
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->lines().has_value(); }, 30000));
    EXPECT_FALSE(view->spinner()->isVisibleTo(view));
    EXPECT_TRUE(view->noText()->isVisibleTo(view));
    EXPECT_EQ(view->noText()->text(), "No text found");
    EXPECT_FALSE(view->copyTable()->isVisibleTo(view));
    EXPECT_FALSE(view->translation());
}

TEST_F(TextToolsTest, ATableIsCopiedAsTabSeparatedTextAndRecordedAsTheAppsOwnCopy)
{
    TextTools& view = open(table());
    const auto tsv = ScreenshotTable::tsv(*view.lines());
    ASSERT_TRUE(tsv) << joined(*view.lines());
    view.copyTable()->click();
    EXPECT_EQ(pasted(), *tsv);
    EXPECT_NE(tsv->find("Tea\t12"), std::string::npos) << *tsv;
    EXPECT_TRUE(board().data(std::string(ClipRules::selfCopyType)));
    EXPECT_EQ(toastText(), "Copied");
    const auto rows = history();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].text, *tsv);
    EXPECT_EQ(rows[0].app, desktop::Workspace::shared().currentApplication().bundleIdentifier);
}

TEST_F(TextToolsTest, OneColumnOfTextIsNoTableAndCopiesNothing)
{
    TextTools& view = open(text({"Quillmere notes", "Second line"}));
    board().setString("kept");
    view.copyTable()->click();
    EXPECT_EQ(toastText(), "No separate columns found");
    EXPECT_EQ(pasted(), "kept");
}

TEST_F(TextToolsTest, PunctuationCopiesJoinTheLinesByALineFeedAndConvert)
{
    TextTools& view = open(text({"Hello, world: yes", "Done (twice)"}));
    ASSERT_EQ(view.lines()->size(), 2u);
    const std::string lines = joined(*view.lines());
    struct Row {
        QPushButton* button;
        ScreenshotPunctuation style;
    };
    for (const Row& row : {Row{view.copyChinese(), ScreenshotPunctuation::chinese},
                           Row{view.copyEnglish(), ScreenshotPunctuation::english}}) {
        row.button->click();
        EXPECT_EQ(pasted(), convert(row.style, lines));
        EXPECT_EQ(history().at(0).text, convert(row.style, lines));
    }
    view.copyChinese()->click();
    EXPECT_NE(pasted()->find("\n"), std::string::npos);
    EXPECT_NE(pasted()->find("，"), std::string::npos) << *pasted();
}

TEST_F(TextToolsTest, ASecondPictureReplacesTheWindowAndReadsAgain)
{
    open(picture());
    const QPointer<QWidget> first = panel().panel();
    TextTools& second = open(text({"Quillmere 2026"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(first) << "the first window is gone";
    ASSERT_TRUE(panel().panel());
    EXPECT_TRUE(panel().panel()->isVisible());
    EXPECT_EQ(second.lines()->size(), 1u);

    panel().panel()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel().panel());
}

TEST_F(TextToolsTest, TranslationAttemptsEndWithTheirMessage)
{
    struct Row {
        const char* name;
        QStringList lines;
        std::function<void(SimTranslation&)> script;
        QString message;
    };
    const std::vector<Row> rows = {
        {"digits only", {"2026 1234"}, [](SimTranslation&) {}, "No text found"},
        {"nothing changes", {"Quillmere notes"}, [](SimTranslation&) {}, "No text changed"},
        {"the service fails", {"Quillmere notes"},
         [](SimTranslation& sim) { sim.setTranslator([](auto&, auto&, auto&) { return std::optional<std::string>(); }); },
         "Could not translate this screenshot"},
        // No settings here could install them: the attempt says translation is unavailable.
        {"languages missing", {"Quillmere notes"}, [](SimTranslation& sim) { sim.setStatus(Translation::Status::supported); },
         "Translation is not available on this system"},
        {"pair unsupported", {"Quillmere notes"}, [](SimTranslation& sim) { sim.setStatus(Translation::Status::unsupported); },
         "Translation is not available on this system"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimTranslation::shared().reset();
        row.script(SimTranslation::shared());
        TextTools& view = open(text(row.lines));
        ASSERT_TRUE(view.copyTable()->isVisibleTo(&view)) << "the buttons show for any text";
        translate(view);
        EXPECT_EQ(view.translation()->message(), row.message);
        EXPECT_TRUE(view.translation()->messageLabel()->isVisibleTo(&view));
        EXPECT_FALSE(view.translated());
        EXPECT_TRUE(view.translation()->menuButton()->isEnabled());
    }
    EXPECT_TRUE(SimTranslation::shared().batches().empty()) << "nothing was sent without installed languages";
}

TEST_F(TextToolsTest, ATranslatedPictureIsShownCopiedAndCanBeComparedWithTheOriginal)
{
    SimTranslation& sim = SimTranslation::shared();
    sim.setTranslator([](const std::string& from, const std::string& to, const std::string&) {
        return std::optional<std::string>(from == "en" && to == "zh-Hans" ? "你好世界" : "Hello world");
    });
    const QImage original = text({"Good morning", "1234"});
    TextTools& view = open(original);
    translate(view);
    ASSERT_TRUE(view.translated());
    EXPECT_TRUE(view.translation()->message().isEmpty());
    ASSERT_EQ(sim.batches().size(), 1u);
    ASSERT_EQ(sim.batches()[0].size(), 1u) << "the line of digits is not sent";
    EXPECT_EQ(sim.batches()[0][0].clientIdentifier, "0");
    EXPECT_EQ(view.shown(), *view.translated());
    EXPECT_NE(*view.translated(), original);
    EXPECT_TRUE(view.showOriginal()->isVisibleTo(&view));

    view.showOriginal()->click();
    EXPECT_EQ(view.shown(), original);
    translate(view, 1);
    EXPECT_FALSE(view.original()) << "a new translation turns the original off";
    EXPECT_FALSE(view.showOriginal()->isChecked());

    view.copyTranslated()->click();
    const auto png = board().data(desktop::pasteboardType::png);
    ASSERT_TRUE(png);
    EXPECT_EQ(toastText(), "Copied");
    const auto decoded = image::decodePng(image::Bytes(png->begin(), png->end()), image::PixelBudget::picture());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(QSize(decoded->width, decoded->height), original.size());
    EXPECT_EQ(history().at(0).kind, ClipKind::image);

    if (const char* folder = std::getenv("QUILLMERE_SNAPSHOTS"))
        panel().panel()->grab().save(QString(folder) + "/text-tools.png");
}

TEST_F(TextToolsTest, WhileTranslatingTheMenuIsDisabledAndASpinnerTurns)
{
    SimTranslation& sim = SimTranslation::shared();
    sim.setTranslator([](auto&, auto&, auto&) { return std::optional<std::string>("Bonjour"); });
    sim.hold();
    TextTools& view = open(text({"Good morning"}));
    TranslationControls* controls = view.translation();
    controls->menu()->actions().at(0)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&sim] { return sim.waiting() == 1; }, 5000));
    EXPECT_TRUE(controls->busy());
    EXPECT_FALSE(controls->menuButton()->isEnabled());
    EXPECT_TRUE(controls->spinner()->isVisibleTo(&view));

    sim.release();
    ASSERT_TRUE(QTest::qWaitFor([controls] { return !controls->busy(); }, 20000));
    EXPECT_TRUE(controls->menuButton()->isEnabled());
    EXPECT_FALSE(controls->spinner()->isVisibleTo(&view));
    EXPECT_TRUE(view.translated());
}

TEST_F(TextToolsTest, ClosingTheWindowDropsATranslationStillRunning)
{
    SimTranslation& sim = SimTranslation::shared();
    sim.setTranslator([](auto&, auto&, auto&) { return std::optional<std::string>("Bonjour"); });
    sim.hold();
    TextTools& view = open(text({"Good morning"}));
    view.translation()->menu()->actions().at(0)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&sim] { return sim.waiting() == 1; }, 5000));
    panel().panel()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sim.release();
    QTest::qWait(50);
    EXPECT_FALSE(panel().panel());
}

TEST_F(TextToolsTest, WithoutTranslationOnTheSystemItSaysSoAndTheCopiesStillWork)
{
    SimTranslation::shared().setOffered(false);
    TextTools& view = open(text({"Quillmere notes"}));
    EXPECT_FALSE(view.translation());
    EXPECT_TRUE(view.unavailable()->isVisibleTo(&view));
    EXPECT_EQ(view.unavailable()->text(), "Translation is not available on this system");
    view.copyEnglish()->click();
    EXPECT_EQ(pasted(), convert(ScreenshotPunctuation::english, joined(*view.lines())));
}

} // namespace
} // namespace quillmere::testing
