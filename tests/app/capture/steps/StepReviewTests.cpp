#include "StepsFixture.h"

#include "app/kit/Spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace quillmere::testing {
namespace {

TEST_F(StepsTest, OnlyTheEndButtonsAreDisabledAndAMovedRowTakesItsCaptionAlong)
{
    StepReview& view = review(3);
    ASSERT_EQ(view.showing(), StepReview::Showing::list);
    auto rows = view.rows();
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        QString number;
        bool up, down;
    };
    const std::vector<Expected> expected = {{"1", false, true}, {"2", true, true}, {"3", true, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->number()->text(), expected[i].number);
        EXPECT_EQ(rows[i]->moveUp()->isEnabled(), expected[i].up);
        EXPECT_EQ(rows[i]->moveDown()->isEnabled(), expected[i].down);
        EXPECT_TRUE(rows[i]->remove()->isEnabled());
        EXPECT_EQ(rows[i]->moveUp()->toolTip(), "Move Up");
        EXPECT_EQ(rows[i]->caption()->placeholderText(), "Add a caption");
    }

    // Typing stores every keystroke and leaves the field as it is.
    StepRow* first = rows[0];
    const QImage picture = first->thumbnail()->thumbnail();
    first->caption()->setFocus();
    QTest::keyClicks(first->caption(), "Open");
    EXPECT_EQ(first->caption()->cursorPosition(), 4);
    EXPECT_EQ(steps().draft().steps()[0].caption, "Open");

    first->moveDown()->click();
    rows = view.rows();
    EXPECT_EQ(rows[1], first) << "the same row, moved";
    EXPECT_EQ(first->number()->text(), "2");
    EXPECT_EQ(first->caption()->text(), "Open");
    EXPECT_EQ(first->thumbnail()->thumbnail(), picture);
    EXPECT_EQ(steps().draft().steps()[1].caption, "Open");
    EXPECT_TRUE(first->moveUp()->isEnabled());
    EXPECT_FALSE(rows[0]->moveUp()->isEnabled());
}

TEST_F(StepsTest, RemovingEveryStepLeavesTheTextAndDisabledExports)
{
    StepReview& view = review(2);
    EXPECT_TRUE(view.exportMarkdown()->isEnabledTo(&view));
    EXPECT_TRUE(view.bottomBar()->isEnabled());
    while (!view.rows().empty())
        view.rows().front()->remove()->click();
    EXPECT_EQ(view.showing(), StepReview::Showing::empty);
    EXPECT_EQ(view.placeholder()->text(), "No steps captured");
    EXPECT_FALSE(view.exportMarkdown()->isEnabled());
    EXPECT_FALSE(view.exportPng()->isEnabled());
    EXPECT_TRUE(steps().window()) << "the window stays until closed";
}

TEST_F(StepsTest, APendingPictureShowsPreparingUntilItArrives)
{
    collect(1);
    const auto late = steps().reserve();
    steps().toggle();
    StepReview* view = steps().review();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->showing(), StepReview::Showing::preparing);
    EXPECT_FALSE(view->exportMarkdown()->isEnabled());
    EXPECT_FALSE(view->exportPng()->isEnabled());

    steps().complete(*late, png(60, 40));
    EXPECT_EQ(view->showing(), StepReview::Showing::list);
    EXPECT_EQ(view->rows().size(), 2u);
    EXPECT_TRUE(view->exportPng()->isEnabled());
}

TEST_F(StepsTest, AStepThatIsNoPictureShowsAnEmptyAreaOfTheThumbnailSize)
{
    steps().toggle();
    const auto good = steps().reserve();
    const auto bad = steps().reserve();
    steps().complete(*good, png(400, 250));
    steps().complete(*bad, image::Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    steps().toggle();
    const auto rows = steps().review()->rows();
    ASSERT_EQ(rows.size(), 2u);
    for (StepRow* row : rows)
        ASSERT_TRUE(QTest::qWaitFor([row] { return row->thumbnail()->loaded(); }, 5000));
    EXPECT_EQ(rows[0]->thumbnail()->thumbnail().size(), QSize(248, 155)) << "decoded small";
    EXPECT_TRUE(rows[1]->thumbnail()->thumbnail().isNull());
    EXPECT_EQ(rows[1]->thumbnail()->size(), QSize(124, 78));
    EXPECT_TRUE(rows[1]->caption()->isEnabled());
}

TEST_F(StepsTest, TheReviewWindowAsAPicture)
{
    StepReview& view = review(3);
    steps().changeDraft([](StepSequence& draft) { draft.caption(draft.steps()[0].id, "Open the settings"); });
    QWidget* window = steps().window();
    window->resize(680, 480);
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.deviceIndependentSize().toSize(), QSize(680, 480));
    EXPECT_EQ(view.rows().size(), 3u);
    // For a person to look at.
    if (const char* folder = std::getenv("QUILLMERE_SNAPSHOTS"))
        shot.save(QString(folder) + "/step-review.png");
}

} // namespace
} // namespace quillmere::testing
