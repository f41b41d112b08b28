#include "app/editor/AnnotationProject.h"

#include "core/support/FileError.h"
#include "core/support/ImageCodec.h"
#include "core/support/JsonRead.h"
#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cctype>

// Keeps no Qt: the fuzz target builds this file on its own.
namespace quillmere {

namespace {

using json::DecodingError;

const PropertyValue& member(const PropertyValue::Dictionary& top, const char* key)
{
    const auto found = top.find(key);
    if (found == top.end())
        throw DecodingError(DecodingError::Kind::keyNotFound, std::string("No value for key \"") + key + "\".");
    return found->second;
}

const PropertyData& dataMember(const PropertyValue::Dictionary& top, const char* key)
{
    const PropertyData* data = member(top, key).get<PropertyData>();
    if (!data)
        json::throwMismatch(key, "data");
    return *data;
}

AnnotationProject readPropertyList(std::string_view bytes)
{
    const std::optional<PropertyValue> value = propertylist::decode(bytes);
    if (!value)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The data isn't in the correct format.");
    const auto* top = value->get<PropertyValue::Dictionary>();
    if (!top)
        json::throwMismatch("file", "a dictionary");
    AnnotationProject project;
    const std::int64_t* version = member(*top, "version").get<std::int64_t>();
    if (!version)
        json::throwMismatch("version", "an integer");
    project.version = *version;
    const PropertyData& original = dataMember(*top, "original");
    const PropertyData& metadata = dataMember(*top, "metadata");
    project.original.assign(original.begin(), original.end());
    project.metadata.assign(metadata.begin(), metadata.end());
    return project;
}

std::span<const std::uint8_t> asBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// PNG as written; JPEG and TIFF as other writers may store them. Every
// decoder checks the header's size before it makes a pixel buffer.
std::optional<Bitmap> decodePicture(std::span<const std::uint8_t> bytes)
{
    const image::PixelBudget budget = image::PixelBudget::picture();
    if (const auto size = image::pngSize(bytes)) {
        if (!budget.allows(size->first, size->second))
            return std::nullopt;
        return image::decodePng(bytes, budget);
    }
    if (auto picture = image::decodeJpeg(bytes, budget))
        return picture;
    return image::decodeTiff(bytes, budget);
}

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

std::string AnnotationProject::encode(const Bitmap& original, const State& state)
{
    if (original.empty())
        throw FileError(FileError::Code::writeUnknown);
    const image::Bytes png = image::encodePng(original);
    if (png.empty())
        throw FileError(FileError::Code::writeUnknown);
    const std::string metadata = state.toJson();

    PropertyValue::Dictionary top;
    top.emplace("version", std::int64_t{1});
    top.emplace("original", PropertyData(png.begin(), png.end()));
    top.emplace("metadata", PropertyData(metadata.begin(), metadata.end()));
    return propertylist::encode(PropertyValue(std::move(top)), propertylist::Format::binary);
}

AnnotationProject::Opened AnnotationProject::decode(std::string_view bytes)
{
    const AnnotationProject project = readPropertyList(bytes);
    if (project.version != 1)
        throw FileError(FileError::Code::readUnknown);
    State state = State::fromJson(project.metadata);
    if (!state.isSound())
        throw FileError(FileError::Code::readCorruptFile);

    std::optional<Bitmap> picture = decodePicture(asBytes(project.original));
    if (!picture || picture->empty())
        throw FileError(FileError::Code::readCorruptFile);
    if (!state.cropFits(picture->width, picture->height))
        throw FileError(FileError::Code::readCorruptFile);
    return {std::move(*picture), std::move(state)};
}

AnnotationProject::Opened AnnotationProject::read(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = readBoundedFile(path, maxFileBytes);
    if (!bytes)
        throw FileError(FileError::Code::readUnknown);
    return decode(*bytes);
}

bool AnnotationProject::opensAsProject(const std::filesystem::path& path)
{
    return lowerExtension(path) != "png";
}

bool AnnotationProject::isProjectFile(const std::filesystem::path& path)
{
    const std::string ext = lowerExtension(path);
    return ext == extension || ext == legacyExtension;
}

} // namespace quillmere
