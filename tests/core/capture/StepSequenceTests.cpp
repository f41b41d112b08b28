#include "core/capture/StepSequence.h"
#include "core/support/ImageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using Kind = StepSequence::Failure::Kind;
using testing::TempDir;
using testing::readFile;

// Lays text out as one 16-pixel-wide box per character, 34-pixel lines.
class GlyphBoxPainter : public StepCaptionPainter {
public:
    static constexpr int advance = 16;
    static constexpr int lineHeight = 34;

    double textHeight(std::string_view text, int width) const override {
        return double(lines(text, width).size() * lineHeight);
    }
    void drawText(std::string_view text, const CaptionBox& box, Bitmap& picture) const override {
        ++drawn;
        const auto laidOut = lines(text, box.width);
        for (std::size_t line = 0; line < laidOut.size(); ++line)
            for (int glyph = 0; glyph < laidOut[line]; ++glyph)
                for (int y = 4; y < 28; ++y)
                    for (int x = 2; x < 14; ++x) {
                        const int px = box.x + glyph * advance + x, py = box.y + int(line) * lineHeight + y;
                        if (px < box.x + box.width && py < box.y + box.height && px < picture.width &&
                            py < picture.height)
                            picture.set(px, py, {0, 0, 0, 255});
                    }
    }

    mutable int drawn = 0;

private:
    // Glyphs per line: code points, wrapped at the width, broken at LF.
    static std::vector<int> lines(std::string_view text, int width) {
        std::vector<int> result(1, 0);
        const int perLine = std::max(1, width / advance);
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
                continue;
            if (c == '\n') {
                result.push_back(0);
                continue;
            }
            if (result.back() == perLine)
                result.push_back(0);
            ++result.back();
        }
        return result;
    }
};

image::Bytes pngOf(int width, int height, Rgba colour) { return image::encodePng(Bitmap(width, height, colour)); }

// A finished sequence of pictures with these captions.
StepSequence finished(const std::vector<std::string>& captions, int width = 4, int height = 3) {
    StepSequence sequence;
    std::vector<Uuid> ids;
    for (std::size_t i = 0; i < captions.size(); ++i)
        ids.push_back(*sequence.reserve());
    sequence.finish();
    for (std::size_t i = 0; i < captions.size(); ++i)
        sequence.complete(ids[i], pngOf(width, height, {std::uint8_t(i), 10, 20, 255}));
    for (std::size_t i = 0; i < captions.size(); ++i)
        sequence.caption(ids[i], captions[i]);
    return sequence;
}

std::vector<std::string> captionsOf(const StepSequence& sequence) {
    std::vector<std::string> captions;
    for (const auto& step : sequence.steps())
        captions.push_back(step.caption);
    return captions;
}

Kind failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StepSequence::Failure& failure) {
        return failure.kind;
    }
    ADD_FAILURE() << "no failure thrown";
    return Kind::unfinished;
}

TEST(StepSequence, ReservesInCaptureOrderAndCompletesLater) {
    StepSequence sequence;
    const Uuid a = *sequence.reserve(), b = *sequence.reserve(), c = *sequence.reserve();
    EXPECT_TRUE(sequence.pending());
    sequence.complete(c, pngOf(1, 1, {}));
    sequence.complete(b, std::nullopt); // the capture failed: no gap in the numbering
    sequence.complete(a, pngOf(2, 2, {}));
    sequence.complete(a, pngOf(3, 3, {})); // the first picture stays
    sequence.complete(Uuid::random(), pngOf(1, 1, {}));
    ASSERT_EQ(sequence.steps().size(), 2u);
    EXPECT_EQ(sequence.steps()[0].id, a);
    EXPECT_EQ(image::pngSize(*sequence.steps()[0].png), std::make_pair(2, 2));
    EXPECT_EQ(sequence.steps()[1].id, c);
    EXPECT_FALSE(sequence.ready()); // still collecting

    const Uuid late = *sequence.reserve();
    sequence.finish();
    EXPECT_EQ(sequence.reserve(), std::nullopt);
    EXPECT_EQ(sequence.steps().size(), 3u);
    sequence.complete(late, pngOf(1, 1, {})); // reserved before finishing, completed after
    EXPECT_TRUE(sequence.ready());
}

TEST(StepSequence, MovesWithinTheList) {
    struct Case {
        int index, by;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 1, {"b", "a", "c"}}, {0, 2, {"b", "c", "a"}}, {2, -2, {"c", "a", "b"}},
        {2, 1, {"a", "b", "c"}}, {0, -1, {"a", "b", "c"}}, {1, 5, {"a", "b", "c"}}, {1, 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        StepSequence sequence = finished({"a", "b", "c"});
        sequence.move(sequence.steps()[std::size_t(c.index)].id, c.by);
        EXPECT_EQ(captionsOf(sequence), c.expected) << c.index << " by " << c.by;
    }
}

TEST(StepSequence, ReviewEditsWaitForAFinishedSequenceWithNothingPending) {
    StepSequence sequence;
    const Uuid a = *sequence.reserve(), b = *sequence.reserve();
    sequence.complete(a, pngOf(1, 1, {}));
    for (bool finishFirst : {false, true}) {
        if (finishFirst)
            sequence.finish(); // b still pending
        sequence.caption(a, "x");
        sequence.move(a, 1);
        sequence.remove(a);
        EXPECT_EQ(captionsOf(sequence), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(failureOf([&] { sequence.sheet(48'000'000, GlyphBoxPainter()); }), Kind::unfinished);
        TempDir folder;
        EXPECT_EQ(failureOf([&] { sequence.writeMarkdown(folder.path()); }), Kind::unfinished);
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
    sequence.complete(b, pngOf(1, 1, {}));
    sequence.caption(b, "second");
    sequence.remove(a);
    EXPECT_EQ(captionsOf(sequence), std::vector<std::string>{"second"});

    StepSequence empty;
    empty.finish();
    EXPECT_EQ(failureOf([&] { empty.sheet(48'000'000, GlyphBoxPainter()); }), Kind::unfinished);
}

TEST(StepSequenceMarkdown, WritesNumberedPicturesAndEscapedHeadings) {
    TempDir parent;
    const StepSequence sequence = finished({"Open *Settings*", "First line\nsecond line", ""});
    const fs::path folder = sequence.writeMarkdown(parent.path());
    EXPECT_EQ(folder, parent.path() / "Quillmere Steps");
    EXPECT_EQ(readFile(folder / "steps.md"), "## 1. Open \\*Settings\\*\n\n![1](001.png)\n\n"
                                             "## 2. First line second line\n\n![2](002.png)\n\n"
                                             "## 3. \n\n![3](003.png)\n\n");
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string bytes = readFile(folder / ("00" + std::to_string(i + 1) + ".png"));
        EXPECT_EQ(image::Bytes(bytes.begin(), bytes.end()), *sequence.steps()[i].png);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 4u); // no temporary file left over
}

TEST(StepSequenceMarkdown, CaptionsBecomeOneEscapedLine) {
    struct Case {
        const char* caption;
        const char* heading;
    };
    const Case cases[] = {
        {"\\`*_{}[]()<>#!|~&", "\\\\\\`\\*\\_\\{\\}\\[\\]\\(\\)\\<\\>\\#\\!\\|\\~\\&"},
        {"  spaces stay  ", "  spaces stay  "},
        {"a\r\nb\rc\vd\fe", "a b c d e"},
        {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d", "a b c d"},
        {"\n\nfirst\n\n\nsecond\n", "first second"},
        {"one \n two", "one   two"},
        {"caf\xC3\xA9 - 1.5 + \"ok\"", "caf\xC3\xA9 - 1.5 + \"ok\""},
    };
    for (const auto& c : cases) {
        TempDir parent;
        const fs::path folder = finished({c.caption}).writeMarkdown(parent.path());
        EXPECT_EQ(readFile(folder / "steps.md"), std::string("## 1. ") + c.heading + "\n\n![1](001.png)\n\n")
            << c.caption;
    }
}

TEST(StepSequenceMarkdown, TakesTheNextFreeFolderName) {
    TempDir parent;
    fs::create_directory(parent.path() / "Quillmere Steps");
    std::ofstream(parent.path() / "Quillmere Steps 2") << "a file";
    const fs::path folder = finished({"x"}).writeMarkdown(parent.path());
    EXPECT_EQ(folder, parent.path() / "Quillmere Steps 3");
    EXPECT_TRUE(fs::is_empty(parent.path() / "Quillmere Steps"));
    EXPECT_EQ(readFile(parent.path() / "Quillmere Steps 2"), "a file");
}

TEST(StepSequenceMarkdown, NumberWidthGrowsFromAThousandSteps) {
    struct Case {
        int steps;
        const char* first;
        const char* last;
    };
    for (const Case c : {Case{12, "001.png", "012.png"}, Case{1000, "0001.png", "1000.png"}}) {
        TempDir parent;
        const fs::path folder = finished(std::vector<std::string>(std::size_t(c.steps)), 1, 1).writeMarkdown(parent.path());
        EXPECT_TRUE(fs::exists(folder / c.first)) << c.steps;
        EXPECT_TRUE(fs::exists(folder / c.last)) << c.steps;
        EXPECT_NE(readFile(folder / "steps.md").find(std::string("](") + c.last + ")"), std::string::npos);
    }
}

TEST(StepSequenceMarkdown, MissingParentFolderPassesTheFileSystemErrorOn) {
    TempDir parent;
    EXPECT_THROW(finished({"x"}).writeMarkdown(parent.path() / "missing"), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(parent.path() / "missing"));
}

TEST(StepSequenceSheet, LaysOutCaptionsAndCentredPictures) {
    // 500 px wide: content width raised to 640, picture centred at x = 102.
    Bitmap shot(500, 300, {200, 30, 40, 255});
    shot.set(0, 0, {1, 2, 3, 255});
    shot.set(499, 299, {4, 5, 6, 255});
    StepSequence sequence;
    const Uuid id = *sequence.reserve();
    sequence.complete(id, image::encodePng(shot));
    sequence.finish();
    sequence.caption(id, "Click");

    GlyphBoxPainter painter;
    const Bitmap sheet = sequence.sheet(48'000'000, painter);
    EXPECT_EQ(sheet.width, 704);
    EXPECT_EQ(sheet.height, 32 + (34 + 6) + 10 + 300 + 32);
    EXPECT_EQ(sheet.at(102, 82), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(sheet.at(601, 381), (Rgba{4, 5, 6, 255}));
    EXPECT_EQ(sheet.at(101, 82), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(sheet.at(602, 200), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(sheet.at(102, 382), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(sheet.at(32 + 5, 32 + 10), (Rgba{0, 0, 0, 255})); // first glyph of "1.  Click"
    EXPECT_EQ(painter.drawn, 1);
}

TEST(StepSequenceSheet, WidePicturesAreScaledToTheContentWidth) {
    const StepSequence sequence = finished({""}, 3000, 30);
    const Bitmap sheet = sequence.sheet(48'000'000, GlyphBoxPainter());
    EXPECT_EQ(sheet.width, 2112);
    const int pictureHeight = 21; // ceil(30 × 2048 / 3000)
    EXPECT_EQ(sheet.height, 32 + 40 + 10 + pictureHeight + 32);
    EXPECT_EQ(sheet.at(32, 82), (Rgba{0, 10, 20, 255}));
    EXPECT_EQ(sheet.at(2079, 82 + pictureHeight - 1), (Rgba{0, 10, 20, 255}));
    EXPECT_EQ(sheet.at(2080, 82), (Rgba{255, 255, 255, 255}));
}

TEST(StepSequenceSheet, PixelLimitIsCheckedBeforeDrawing) {
    // One step of a 10×10 picture: 704 × (32 + 40 + 10 + 10 + 32) = 704 × 124.
    struct Case {
        int steps;
        std::int64_t limit;
        bool fits;
    };
    const std::int64_t oneStep = 704 * 124;
    const std::int64_t twoSteps = 704 * (124 + 40 + 10 + 10 + 32);
    for (const Case c : {Case{1, oneStep, true}, Case{1, oneStep - 1, false}, Case{2, twoSteps, true},
                         Case{2, twoSteps - 1, false}, Case{2, oneStep, false}, Case{1, 0, false}}) {
        const StepSequence sequence = finished(std::vector<std::string>(std::size_t(c.steps)), 10, 10);
        GlyphBoxPainter painter;
        if (c.fits) {
            EXPECT_EQ(sequence.sheet(c.limit, painter).height * std::int64_t(704), c.limit);
        } else {
            EXPECT_EQ(failureOf([&] { sequence.sheet(c.limit, painter); }), Kind::tooLarge) << c.limit;
            EXPECT_EQ(painter.drawn, 0);
        }
    }
}

TEST(StepSequenceSheet, UnreadablePictureIsInvalidImage) {
    StepSequence sequence;
    const Uuid id = *sequence.reserve();
    sequence.complete(id, image::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    sequence.finish();
    EXPECT_EQ(failureOf([&] { sequence.sheet(48'000'000, GlyphBoxPainter()); }), Kind::invalidImage);
}

} // namespace
} // namespace quillmere
