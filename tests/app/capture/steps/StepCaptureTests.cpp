#include "StepsFixture.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/kit/Spinner.h"

#include <QFileDialog>

#include <fstream>
#include <sstream>

namespace quillmere::testing {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(StepsTest, SwitchedOnAndStraightOffAgainItSaysSoAndEndsOff)
{
    EXPECT_EQ(steps().menuTitle(), "Start Step Mode");
    steps().toggle();
    EXPECT_TRUE(steps().active());
    EXPECT_EQ(toastText(), "Step mode on. Take screenshots, then finish from the menu bar.");
    steps().toggle();
    EXPECT_FALSE(steps().active());
    EXPECT_FALSE(steps().window());
    EXPECT_EQ(toastText(), "No steps captured");
    EXPECT_EQ(steps().menuTitle(), "Start Step Mode");
    EXPECT_TRUE(steps().draft().collecting());
}

TEST_F(StepsTest, TheMenuTitleFollowsEveryStateInTheInterfaceLanguage)
{
    struct Row {
        const char* language;
        QString off, collecting, reviewing;
    };
    const std::vector<Row> rows = {
        {"en", "Start Step Mode", "Finish Step Mode (3)…", "Review Steps…"},
        {"de", "Schrittmodus starten", "Schrittmodus beenden (3) …", "Schritte prüfen …"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        shell.localization->setCurrentLanguage(row.language);
        StepCapture capture(shell.localization.get());
        controller->delivery().setSteps(capture.deliverySteps());
        EXPECT_EQ(capture.menuTitle(), row.off);
        capture.toggle();
        for (int i = 0; i < 3; ++i)
            deliver(picture());
        EXPECT_EQ(capture.menuTitle(), row.collecting);
        capture.toggle();
        ASSERT_TRUE(capture.window());
        EXPECT_EQ(capture.menuTitle(), row.reviewing);

        AlertAnswerer discard(AlertAnswerer::clicking(localizedString(*shell.localization, "Discard Draft", {})));
        capture.window()->close();
        EXPECT_EQ(discard.count(), 1);
        EXPECT_EQ(capture.menuTitle(), row.off);
        controller->delivery().setSteps(steps().deliverySteps());
    }
    shell.localization->setCurrentLanguage("");
}

TEST_F(StepsTest, StepsKeepTheOrderOfTheCapturesAndLaterCapturesAreNotAdded)
{
    collect(3);
    ASSERT_EQ(steps().draft().steps().size(), 3u);
    std::vector<int> widths;
    for (const auto& step : steps().draft().steps())
        widths.push_back(image::pngSize(*step.png)->first);
    EXPECT_EQ(widths, (std::vector<int>{240, 280, 320}));

    steps().toggle();
    ASSERT_TRUE(steps().window());
    deliver(picture());
    EXPECT_EQ(steps().draft().steps().size(), 3u) << "the review window is open: delivered, not added";
    EXPECT_EQ(board().data(desktop::pasteboardType::png).has_value(), true);
}

TEST_F(StepsTest, AFailedCaptureDropsOnlyItsStepAndSaysSo)
{
    steps().toggle();
    const auto first = steps().reserve();
    const auto second = steps().reserve();
    ASSERT_TRUE(first && second);
    steps().complete(*first, png(40, 30));
    steps().complete(*second, std::nullopt);
    EXPECT_EQ(toastText(), "Could not add screenshot to steps");
    ASSERT_EQ(steps().draft().steps().size(), 1u);
    EXPECT_EQ(steps().draft().steps()[0].id, *first);

    // A picture for a step of a discarded draft is ignored.
    steps().complete(*second, png(40, 30));
    EXPECT_EQ(steps().draft().steps().size(), 1u);
}

TEST_F(StepsTest, TheOnlyStepFailingWhileTheWindowIsOpenLeavesItEmpty)
{
    steps().toggle();
    const auto id = steps().reserve();
    steps().toggle();
    ASSERT_TRUE(steps().review());
    EXPECT_EQ(steps().review()->showing(), StepReview::Showing::preparing);
    steps().complete(*id, std::nullopt);
    EXPECT_EQ(steps().review()->showing(), StepReview::Showing::empty);
    EXPECT_EQ(steps().review()->placeholder()->text(), "No steps captured");
}

TEST_F(StepsTest, ChoosingTheItemAgainWhileReviewingOnlyBringsTheWindowForward)
{
    collect(2);
    steps().toggle();
    QWidget* window = steps().window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Review Steps");
    const auto before = steps().draft().steps().size();
    steps().toggle();
    EXPECT_EQ(steps().window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(steps().draft().steps().size(), before);
    EXPECT_FALSE(steps().draft().collecting());
}

TEST_F(StepsTest, ClosingWithStepsAsksCancelKeepsEverythingDiscardEndsStepMode)
{
    collect(2);
    steps().toggle();
    QPointer<QWidget> window = steps().window();

    {
        AlertAnswerer cancel([](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Discard this step draft?");
            EXPECT_EQ(box.informativeText(), "Exported files and screenshot history will stay.");
            ASSERT_EQ(box.buttons().size(), 2);
            AlertAnswerer::clicking("Cancel")(box);
        });
        window->close();
        EXPECT_EQ(cancel.count(), 1);
    }
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(steps().draft().steps().size(), 2u);
    EXPECT_TRUE(steps().active());

    AlertAnswerer discard(AlertAnswerer::clicking("Discard Draft"));
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(discard.count(), 1);
    EXPECT_FALSE(steps().active());
    EXPECT_FALSE(steps().window());
    EXPECT_TRUE(steps().draft().steps().empty());
    EXPECT_TRUE(steps().draft().collecting());
}

TEST_F(StepsTest, AfterRemovingEveryStepTheWindowClosesWithoutAsking)
{
    collect(2);
    steps().toggle();
    while (!steps().draft().steps().empty())
        steps().changeDraft([id = steps().draft().steps().front().id](StepSequence& draft) { draft.remove(id); });
    AlertAnswerer answerer(AlertAnswerer::clicking("Cancel"));
    steps().window()->close();
    QTest::qWait(50);
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_FALSE(steps().window());
    EXPECT_FALSE(steps().active());
}

TEST_F(StepsTest, MarkdownExportsMakeNumberedFoldersWithTheStepsWrittenOut)
{
    collect(3);
    steps().toggle();
    steps().changeDraft([](StepSequence& draft) {
        draft.caption(draft.steps()[0].id, "Click *Save*");
        draft.caption(draft.steps()[1].id, "First line\nsecond line");
    });
    TempDir target;
    steps().write(target.path(), true);
    EXPECT_TRUE(steps().exporting());
    waitForExport();
    steps().write(target.path(), true);
    waitForExport();

    const auto folder = target.path() / "Quillmere Steps";
    EXPECT_EQ(readFile(folder / "steps.md"), "## 1. Click \\*Save\\*\n\n![1](001.png)\n\n"
                                             "## 2. First line second line\n\n![2](002.png)\n\n"
                                             "## 3. \n\n![3](003.png)\n\n");
    for (const char* name : {"001.png", "002.png", "003.png"}) {
        const std::string bytes = readFile(folder / name);
        EXPECT_TRUE(image::decodePng(image::Bytes(bytes.begin(), bytes.end()), image::PixelBudget::picture())) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(target.path() / "Quillmere Steps 2"));
    const auto& revealed = SimDesktop::shared().revealedFiles;
    ASSERT_EQ(revealed.size(), 2u);
    EXPECT_EQ(revealed[0], std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
    EXPECT_TRUE(steps().window()) << "the window stays for another export";
    EXPECT_EQ(steps().draft().steps().size(), 3u);
}

TEST_F(StepsTest, TheLongPngIsTheWidestStepPlusMarginsAndReplacesAnOldFile)
{
    collect(3);
    steps().toggle();
    steps().changeDraft([](StepSequence& draft) {
        draft.caption(draft.steps()[0].id, "Open the settings, then choose the language you read best");
        draft.caption(draft.steps()[1].id, "打开设置\nand confirm 😀");
    });
    TempDir target;
    const auto file = target.path() / "Quillmere Steps.png";
    std::ofstream(file) << "old";
    steps().write(file, false);
    waitForExport();
    const std::string bytes = readFile(file);
    const auto size = image::pngSize(image::Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(size);
    // The widest capture is narrower than the sheet's least content width.
    EXPECT_EQ(size->first, 640 + 64);
    EXPECT_FALSE(steps().exporting());
    EXPECT_EQ(SimDesktop::shared().revealedFiles.size(), 1u);
    if (const char* folder = std::getenv("QUILLMERE_SNAPSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(folder) / "long-steps.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(StepsTest, FailedExportsSayWhyAndKeepTheWindowAndTheSteps)
{
    steps().toggle();
    for (int i = 0; i < 3; ++i) {
        const auto id = steps().reserve();
        steps().complete(*id, png(2000, 8000));
    }
    steps().toggle();
    TempDir target;

    struct Row {
        std::filesystem::path location;
        bool markdown;
        QString reason;
    };
    const std::vector<Row> rows = {
        {target.path() / "tall.png", false, "Too large for one PNG. Export as Markdown or remove some steps."},
        {target.path() / "missing" / "folder", true, "The folder no longer exists."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location.string());
        QString message, informative;
        AlertAnswerer answerer([&](QMessageBox& box) {
            message = box.text();
            informative = box.informativeText();
            box.buttons().front()->click();
        });
        steps().write(row.location, row.markdown);
        waitForExport();
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(message, "Could not export steps");
        EXPECT_EQ(informative, row.reason);
        EXPECT_TRUE(steps().window());
    }
    EXPECT_FALSE(std::filesystem::exists(target.path() / "tall.png"));
    EXPECT_TRUE(SimDesktop::shared().revealedFiles.empty());

    steps().write(target.path(), true);
    waitForExport();
    EXPECT_TRUE(std::filesystem::exists(target.path() / "Quillmere Steps" / "steps.md")) << "Markdown still works";
}

TEST_F(StepsTest, WhileExportingNeitherAnotherExportNorClosingIsAccepted)
{
    collect(2);
    steps().toggle();
    TempDir target;
    steps().write(target.path(), true);
    ASSERT_TRUE(steps().exporting());
    EXPECT_FALSE(steps().review()->isEnabled());
    EXPECT_TRUE(steps().review()->exportSpinner()->isVisibleTo(steps().review()));

    steps().exportSteps(false);
    EXPECT_FALSE(steps().window()->findChild<QFileDialog*>());
    AlertAnswerer answerer(AlertAnswerer::clicking("Discard Draft"));
    steps().window()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(steps().window() && steps().window()->isVisible());
    EXPECT_EQ(answerer.count(), 0);

    waitForExport();
    EXPECT_TRUE(steps().review()->isEnabled());
    EXPECT_FALSE(steps().review()->exportSpinner()->isVisibleTo(steps().review()));
}

TEST_F(StepsTest, ThePanelsAskForAFolderOrAPngFileOnTheReviewWindow)
{
    collect(1);
    steps().exportSteps(true);
    EXPECT_FALSE(steps().window()) << "nothing without the review window";
    steps().toggle();

    steps().exportSteps(true);
    auto* folders = steps().window()->findChild<QFileDialog*>();
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->windowModality(), Qt::WindowModal);
    EXPECT_EQ(folders->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(folders->windowTitle(), "Choose where to create the Markdown folder.");
    folders->reject();
    QCoreApplication::processEvents();
    EXPECT_FALSE(steps().exporting()) << "cancelling does nothing";

    steps().exportSteps(false);
    auto* file = steps().window()->findChild<QFileDialog*>();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(file->defaultSuffix(), "png");
    EXPECT_EQ(file->selectedFiles().value(0).section('/', -1), "Quillmere Steps.png");
    TempDir target;
    file->setDirectory(QString::fromStdString(target.path().string()));
    static_cast<QDialog*>(file)->accept();
    EXPECT_TRUE(steps().exporting());
    waitForExport();
    EXPECT_TRUE(std::filesystem::exists(target.path() / "Quillmere Steps.png")) << "the proposed name";
}

} // namespace
} // namespace quillmere::testing
