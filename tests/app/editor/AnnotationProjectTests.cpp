#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationProject.h"
#include "app/editor/AnnotationProjectFile.h"
#include "core/support/FileError.h"
#include "core/support/ImageCodec.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"
#include "platform/foundation/PropertyList.h"
#include "tests/app/editor/ModelFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::arrowShape;
using testing::plainPicture;
using Json = nlohmann::json;
using Shape = Annotation::Shape;

enum class Outcome { accepted, corrupt, newerVersion, undecodable };

const char* name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::accepted: return "accepted";
    case Outcome::corrupt: return "corrupt";
    case Outcome::newerVersion: return "newer version";
    case Outcome::undecodable: return "undecodable";
    }
    return "?";
}

Outcome outcomeOf(std::string_view bytes)
{
    try {
        AnnotationProject::decode(bytes);
        return Outcome::accepted;
    } catch (const FileError& error) {
        return error.code() == FileError::Code::readUnknown ? Outcome::newerVersion : Outcome::corrupt;
    } catch (const json::DecodingError&) {
        return Outcome::undecodable;
    }
}

std::string pngOf(int width, int height)
{
    const image::Bytes bytes = image::encodePng(Bitmap(width, height, {10, 120, 200, 255}));
    return {bytes.begin(), bytes.end()};
}

// A file of any top-level values.
std::string listOf(PropertyValue::Dictionary top)
{
    return propertylist::encode(PropertyValue(std::move(top)), propertylist::Format::binary);
}

PropertyData dataOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string fileOf(const Json& metadata, const std::string& original = pngOf(40, 30), PropertyValue version = 1)
{
    return listOf({{"version", version}, {"original", dataOf(original)}, {"metadata", dataOf(metadata.dump())}});
}

Json markJson(Shape shape, double width = 4)
{
    return Json::parse(json::write(Annotation{Uuid::random(), std::move(shape), {1, 0, 0, 1}, width}.toJson()));
}

Json baseState()
{
    return Json{{"scale", 2}, {"edit", {{"annotations", Json::array()}}}, {"offset", {0, 0}}};
}

Json withMarks(std::vector<Json> marks)
{
    Json state = baseState();
    state["edit"]["annotations"] = marks;
    return state;
}

Json withLogo(const std::string& logo)
{
    Watermark mark = Watermark::signature("Ada");
    mark.logo = logo;
    Json state = baseState();
    state["watermark"] = Json::parse(json::write(mark.toJson()));
    return state;
}

Annotation::Retext retextSized(double fontSize, std::optional<double> fitted)
{
    Annotation::Retext retext;
    retext.line = makeRect(1, 1, 30, 10);
    retext.original = "a";
    retext.text = "b";
    retext.fontSize = fontSize;
    retext.fittedSize = fitted;
    return retext;
}

TEST(AnnotationProjectTest, AcceptsAndRefusesFilesByTheRules)
{
    const auto scaled = [](double scale) {
        Json state = baseState();
        state["scale"] = scale;
        return state;
    };
    const auto offset = [](double dx, double dy) {
        Json state = baseState();
        state["offset"] = {dx, dy};
        return state;
    };
    const auto cropped = [](double x, double y, double w, double h) {
        Json state = baseState();
        state["edit"]["crop"] = {{x, y}, {w, h}};
        return state;
    };
    Json twice = markJson(arrowShape(1, 1, 5, 5));
    Json noOffset = baseState();
    noOffset.erase("offset");
    Json nullBackdrop = baseState();
    nullBackdrop["backdrop"] = nullptr;
    const std::string logoWithNul = std::string("a") + '\0' + "b";

    struct Row {
        const char* what;
        std::string file;
        Outcome outcome;
    };
    const Row rows[] = {
        {"scale 1", fileOf(scaled(1)), Outcome::accepted},
        {"scale 8", fileOf(scaled(8)), Outcome::accepted},
        {"scale 0.99", fileOf(scaled(0.99)), Outcome::corrupt},
        {"scale 8.01", fileOf(scaled(8.01)), Outcome::corrupt},
        {"version 2", fileOf(baseState(), pngOf(4, 4), 2), Outcome::newerVersion},
        {"version as text", fileOf(baseState(), pngOf(4, 4), "1"), Outcome::undecodable},
        {"no metadata", listOf({{"version", 1}, {"original", dataOf(pngOf(4, 4))}}), Outcome::undecodable},
        {"no offset", fileOf(noOffset), Outcome::undecodable},
        {"metadata not JSON", listOf({{"version", 1}, {"original", dataOf(pngOf(4, 4))}, {"metadata", dataOf("{")}}),
         Outcome::undecodable},
        {"not a property list", "hello", Outcome::undecodable},
        {"no marks", fileOf(withMarks({})), Outcome::accepted},
        {"two marks of one id", fileOf(withMarks({twice, twice})), Outcome::corrupt},
        {"offset at the limits", fileOf(offset(10000, -10000)), Outcome::accepted},
        {"offset past them", fileOf(offset(10000.5, 0)), Outcome::corrupt},
        {"width 1024", fileOf(withMarks({markJson(arrowShape(1, 1, 5, 5), 1024)})), Outcome::accepted},
        {"width 0", fileOf(withMarks({markJson(arrowShape(1, 1, 5, 5), 0)})), Outcome::corrupt},
        {"width 1024.5", fileOf(withMarks({markJson(arrowShape(1, 1, 5, 5), 1024.5)})), Outcome::corrupt},
        {"pen without points", fileOf(withMarks({markJson({Shape::Pen{}})})), Outcome::corrupt},
        {"highlighter without points", fileOf(withMarks({markJson({Shape::Highlighter{}})})), Outcome::corrupt},
        {"arrow of one point", fileOf(withMarks({markJson(arrowShape(3, 3, 3, 3))})), Outcome::accepted},
        {"text 4096", fileOf(withMarks({markJson({Shape::Text{{1, 1}, "a", 4096}})})), Outcome::accepted},
        {"text 4097", fileOf(withMarks({markJson({Shape::Text{{1, 1}, "a", 4097}})})), Outcome::corrupt},
        {"retext fitted 0", fileOf(withMarks({markJson({retextSized(20, 0.0)})})), Outcome::corrupt},
        {"retext unfitted", fileOf(withMarks({markJson({retextSized(20, std::nullopt)})})), Outcome::accepted},
        {"logo name", fileOf(withLogo("mine.png")), Outcome::accepted},
        {"logo in another folder", fileOf(withLogo("../mine.png")), Outcome::corrupt},
        {"logo ..", fileOf(withLogo("..")), Outcome::corrupt},
        {"logo .", fileOf(withLogo(".")), Outcome::corrupt},
        {"logo with NUL", fileOf(withLogo(logoWithNul)), Outcome::corrupt},
        {"empty logo", fileOf(withLogo("")), Outcome::accepted},
        {"original not a picture", fileOf(baseState(), "not a picture"), Outcome::corrupt},
        {"crop of the whole picture", fileOf(cropped(0, 0, 40, 30)), Outcome::accepted},
        {"crop of zero width", fileOf(cropped(5, 5, 0, 10)), Outcome::corrupt},
        {"crop a pixel too wide", fileOf(cropped(1, 0, 40, 30)), Outcome::corrupt},
        {"crop drawn leftwards", fileOf(cropped(40, 30, -40, -30)), Outcome::accepted},
        {"null backdrop", fileOf(nullBackdrop), Outcome::accepted},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(name(outcomeOf(row.file)), name(row.outcome)) << row.what;

    EXPECT_FALSE(AnnotationProject::decode(fileOf(nullBackdrop)).state.backdrop);
}

// A model with everything a file keeps.
std::unique_ptr<AnnotationModel> fullModel()
{
    QImage picture = plainPicture(64, 48);
    picture.setPixelColor(3, 4, QColor(10, 20, 30, 128)); // translucent pixels survive too
    Backdrop backdrop;
    backdrop.fill = Backdrop::Fill::gradient(2);
    backdrop.padding = 24;
    Watermark watermark = Watermark::signature("Ada");
    watermark.logo = "logo.png";
    auto model = std::make_unique<AnnotationModel>(AnnotationModel::Setup{
        .image = picture,
        .scale = 2,
        .backdrop = backdrop,
        .watermark = watermark,
        .watermarkContext = {1766016000.123456, "Europe/Berlin", std::string("Ada"), std::nullopt, std::nullopt}});
    model->add(model->makeAnnotation(arrowShape(1, 2, 30.25, 40.5)));
    model->add(model->makeAnnotation({Shape::Pen{{{1, 1}, {2.5, 3.75}, {9, 9}}}}));
    model->add(model->makeAnnotation({Shape::Text{{5, 5}, "Grüße", 36}}));
    model->setCrop(makeRect(2, 3, 50, 40));
    model->setWatermarkOffset({0.125, -0.25});
    return model;
}

TEST(AnnotationProjectTest, WritesAndReadsBackEverythingItKeeps)
{
    auto model = fullModel();
    const std::string bytes = AnnotationProjectFile::encode(*model);
    const AnnotationProjectFile::Opened opened = AnnotationProjectFile::decode(bytes);
    EXPECT_EQ(opened.picture.size(), model->image().size());
    EXPECT_EQ(opened.picture.pixel(3, 4), model->image().pixel(3, 4));
    EXPECT_EQ(opened.picture.pixel(30, 30), model->image().pixel(30, 30));
    EXPECT_EQ(opened.state.scale, 2);
    EXPECT_TRUE(opened.state.edit == model->edit());
    EXPECT_EQ(opened.state.backdrop, model->backdrop());
    EXPECT_EQ(opened.state.watermark, model->watermark());
    EXPECT_EQ(opened.state.context, model->watermarkContext());
    EXPECT_EQ(opened.state.offset, (Vector{0.125, -0.25}));

    // Without a watermark neither it nor the context is written.
    auto bare = testing::plainModel(20, 10);
    const auto top = propertylist::decode(AnnotationProjectFile::encode(*bare));
    ASSERT_TRUE(top);
    const auto& metadata = *top->get<PropertyValue::Dictionary>()->at("metadata").get<PropertyData>();
    const Json state = Json::parse(std::string(metadata.begin(), metadata.end()));
    EXPECT_FALSE(state.contains("watermark"));
    EXPECT_FALSE(state.contains("context"));
    EXPECT_FALSE(state.contains("backdrop"));
    EXPECT_EQ(top->get<PropertyValue::Dictionary>()->size(), 3u);
}

TEST(AnnotationProjectTest, AFileOpenedAndSavedAgainKeepsItsBytes)
{
    const std::string first = AnnotationProjectFile::encode(*fullModel());
    const AnnotationProjectFile::Opened opened = AnnotationProjectFile::decode(first);
    AnnotationModel reopened({.image = opened.picture, .scale = opened.state.scale});
    reopened.restore(opened.state);
    const std::string second = AnnotationProjectFile::encode(reopened);
    EXPECT_EQ(second, first);
    EXPECT_EQ(AnnotationProjectFile::encode(reopened), second) << "the writer is deterministic";
}

TEST(AnnotationProjectTest, ReadsXmlPropertyLists)
{
    const std::string binary = AnnotationProjectFile::encode(*fullModel());
    const auto value = propertylist::decode(binary);
    ASSERT_TRUE(value);
    const std::string xml = propertylist::encode(*value, propertylist::Format::xml);
    ASSERT_NE(xml.find("<plist"), std::string::npos);
    const auto fromXml = AnnotationProject::decode(xml);
    const auto fromBinary = AnnotationProject::decode(binary);
    EXPECT_EQ(fromXml.picture, fromBinary.picture);
    EXPECT_TRUE(fromXml.state.edit == fromBinary.state.edit);
}

TEST(AnnotationProjectTest, RefusesDeepNestingAndHugePictureHeadersQuickly)
{
    // 100,000 arrays inside one another, as XML.
    std::string deep = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</plist>";
    EXPECT_EQ(outcomeOf(deep), Outcome::undecodable);

    // Deeply nested metadata.
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(outcomeOf(listOf({{"version", 1}, {"original", dataOf(pngOf(4, 4))}, {"metadata", dataOf(nested)}})),
              Outcome::undecodable);

    // A PNG header claiming 100000 × 100000 pixels.
    std::string png = pngOf(1, 1);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put32(16, 100000); // IHDR width
    put32(20, 100000); // IHDR height
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 12; i < 29; ++i) { // chunk type and data
        crc ^= static_cast<std::uint8_t>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, ~crc);
    ASSERT_EQ(image::pngSize({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}),
              (std::pair{100000, 100000}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(outcomeOf(fileOf(baseState(), png)), Outcome::corrupt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(AnnotationProjectTest, RefusesEveryTruncationOfAValidFile)
{
    auto model = testing::plainModel(12, 9);
    model->add(model->makeAnnotation(arrowShape(1, 1, 8, 8)));
    const std::string bytes = AnnotationProjectFile::encode(*model);
    ASSERT_EQ(outcomeOf(bytes), Outcome::accepted);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_NE(outcomeOf(std::string_view(bytes).substr(0, length)), Outcome::accepted) << length;
}

TEST(AnnotationProjectTest, ReadsOnlyRegularFilesWithoutBlocking)
{
    testing::TempDir dir;
    const fs::path zero = dir.path() / "zero.quillmere";
    fs::create_symlink("/dev/zero", zero);
    const fs::path fifo = dir.path() / "pipe.quillmere";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path missing = dir.path() / "missing.quillmere";
    for (const fs::path& path : {zero, fifo, missing}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(AnnotationProject::read(path), FileError) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << path;
    }

    // The earlier product's files read the same way.
    const fs::path legacy = dir.path() / "Shot.MARLIND";
    std::ofstream(legacy, std::ios::binary) << AnnotationProjectFile::encode(*fullModel());
    EXPECT_EQ(AnnotationProjectFile::read(legacy).picture.size(), QSize(64, 48));
    EXPECT_TRUE(AnnotationProject::isProjectFile(legacy));
    EXPECT_TRUE(AnnotationProject::isProjectFile("a.quillmere"));
    EXPECT_FALSE(AnnotationProject::isProjectFile("a.png"));
    EXPECT_TRUE(AnnotationProject::opensAsProject("a.jpeg"));
    EXPECT_FALSE(AnnotationProject::opensAsProject("a.PNG"));
}

TEST(AnnotationProjectTest, RestoreLoadsTheWholeState)
{
    auto source = fullModel();
    const AnnotationProjectState state = source->project();

    AnnotationModel model({.image = source->image(), .scale = 2, .watermark = Watermark::signature("Other")});
    model.setTool(AnnotationTool::pen);
    model.setWatermarkOffset({0.5, 0.5});
    model.restore(state);
    EXPECT_TRUE(model.edit() == source->edit());
    EXPECT_EQ(model.backdrop(), source->backdrop());
    EXPECT_EQ(model.watermark(), source->watermark());
    EXPECT_EQ(model.watermarkOffset(), (Vector{0.125, -0.25}));
    EXPECT_EQ(model.watermarkContext(), source->watermarkContext());
    EXPECT_EQ(model.tool(), AnnotationTool::select);
    EXPECT_TRUE(model.openedProject());
    EXPECT_FALSE(model.restoring());
    EXPECT_TRUE(model.undoStack().empty());
    EXPECT_TRUE(model.isEdited());
    EXPECT_EQ(model.result(true)->size(), source->result(true)->size());
}

TEST(AnnotationProjectTest, RefusesToWriteWhatCannotBeWritten)
{
    AnnotationModel empty({.image = QImage()});
    EXPECT_THROW(AnnotationProjectFile::encode(empty), FileError);
    auto model = testing::plainModel(10, 10);
    model->add(model->makeAnnotation(arrowShape(0, 0, std::numeric_limits<double>::infinity(), 1)));
    EXPECT_THROW(AnnotationProjectFile::encode(*model), FileError);
}

} // namespace
} // namespace quillmere
