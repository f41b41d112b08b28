#include "app/capture/StepExport.h"
#include "core/support/ImageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using Kind = StepSequence::Failure::Kind;

StepSequence finished(std::vector<image::Bytes> pictures)
{
    StepSequence steps;
    for (auto& png : pictures)
        steps.complete(*steps.reserve(), std::move(png));
    steps.finish();
    return steps;
}

TEST(StepExport, EveryFailureHasAShortReason)
{
    struct Row {
        StepExport::Outcome outcome;
        QString reason;
    };
    const auto file = [](std::errc code) { return StepExport::Outcome{{}, {}, std::make_error_code(code), {}}; };
    const std::vector<Row> rows = {
        {{{}, Kind::tooLarge, {}, {}}, "Too large for one PNG. Export as Markdown or remove some steps."},
        {{{}, Kind::unfinished, {}, {}}, "Some steps are not ready yet."},
        {{{}, Kind::invalidImage, {}, {}}, "A step’s screenshot could not be read."},
        {file(std::errc::permission_denied), "You don’t have permission to write there."},
        {file(std::errc::no_space_on_device), "There isn’t enough space on the disk."},
        {file(std::errc::read_only_file_system), "The disk is read-only."},
        {file(std::errc::no_such_file_or_directory), "The folder no longer exists."},
        {file(std::errc::io_error), "The files could not be written."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StepExport::reason(row.outcome), row.reason);
}

TEST(StepExport, AStepThatIsNoPictureFailsTheLongPngButNotTheMarkdownFolder)
{
    const StepSequence steps = finished({image::encodePng(Bitmap(50, 40, {10, 20, 30, 255})), {'b', 'a', 'd'}});
    testing::TempDir target;
    const auto sheet = StepExport::write(steps, false, target.path() / "steps.png", false);
    EXPECT_EQ(sheet.failure, Kind::invalidImage);
    EXPECT_FALSE(std::filesystem::exists(target.path() / "steps.png"));

    const auto folder = StepExport::write(steps, true, target.path(), false);
    ASSERT_TRUE(folder.written) << "the folder keeps the bytes as they came";
    EXPECT_EQ(*folder.written, target.path() / "Quillmere Steps");
}

TEST(StepExport, AFileInTheWayOfTheFolderIsAFileErrorAndLeavesNothingBehind)
{
    testing::TempDir target;
    const auto blocked = target.path() / "blocked";
    std::ofstream(blocked) << "a file";
    const auto outcome = StepExport::write(finished({image::encodePng(Bitmap(50, 40))}), true, blocked, false);
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(outcome.fileError);
    EXPECT_EQ(StepExport::reason(outcome), "The folder no longer exists.");
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
}

} // namespace
} // namespace quillmere
