// Any bytes must open as an editable screenshot or be refused with one of
// the reader's own errors, never crash or throw anything else; what opens
// must save again and reopen the same.
//
// The first byte picks a mode: raw bytes as the file; the rest as the
// "metadata" of a file with a valid picture; or the rest as the "original"
// of a file with valid metadata. The wrapped modes reach the checks behind
// the property-list reader, which is not instrumented here.
#include "app/editor/AnnotationProject.h"
#include "core/support/FileError.h"
#include "core/support/ImageCodec.h"
#include "core/support/JsonRead.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quillmere;

std::string wrapped(std::string_view original, std::string_view metadata)
{
    PropertyValue::Dictionary top;
    top.emplace("version", std::int64_t{1});
    top.emplace("original", PropertyData(original.begin(), original.end()));
    top.emplace("metadata", PropertyData(metadata.begin(), metadata.end()));
    return propertylist::encode(PropertyValue(std::move(top)), propertylist::Format::binary);
}

const std::string& smallPng()
{
    static const std::string png = [] {
        const image::Bytes bytes = image::encodePng(Bitmap(16, 12, {200, 40, 40, 255}));
        return std::string(bytes.begin(), bytes.end());
    }();
    return png;
}

constexpr std::string_view kMetadata = R"({"scale":2,"edit":{"annotations":[]},"offset":[0,0]})";

void check(const std::string& bytes)
{
    AnnotationProject::Opened opened;
    try {
        opened = AnnotationProject::decode(bytes);
    } catch (const FileError&) {
        return;
    } catch (const json::DecodingError&) {
        return;
    }
    // Saved again, it opens to the same state and saves to the same bytes.
    const std::string saved = AnnotationProject::encode(opened.picture, opened.state);
    const AnnotationProject::Opened again = AnnotationProject::decode(saved);
    if (again.picture != opened.picture || AnnotationProject::encode(again.picture, again.state) != saved)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: check(std::string(rest)); break;
    case 1: check(wrapped(smallPng(), rest)); break;
    default: check(wrapped(rest, kMetadata)); break;
    }
    return 0;
}
