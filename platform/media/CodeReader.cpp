#include "platform/media/CodeReader.h"

#include "core/support/TextCase.h"
#include "core/support/Url.h"
#include "platform/media/CodePicture.h"
#include "platform/media/GrayPicture.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <functional>
#include <set>

namespace quillmere::CodeReader {

namespace {

struct Found {
    std::string text;
    PixelRect box;
};

PixelRect boxOf(const ZXing::Position& position)
{
    int left = position[0].x, right = left, top = position[0].y, bottom = top;
    for (const auto& corner : position) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return PixelRect{double(left), double(top), double(right - left), double(bottom - top)};
}

std::vector<Found> readOnce(const media::GrayPicture& gray, const ZXing::DecodeHints& hints)
{
    const ZXing::ImageView view(gray.pixels.data(), gray.width, gray.height, ZXing::ImageFormat::Lum);
    std::vector<Found> found;
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        // Raw bytes have no text; their Latin-1 rendering would be noise.
        const bool text = result.contentType() != ZXing::ContentType::Binary;
        found.push_back(Found{text ? result.text() : std::string(), boxOf(result.position())});
    }
    return found;
}

// The ways of reading, cheapest first; the first that finds any code wins.
// The reader cannot invert a picture itself, so the last way does it.
std::vector<Found> readAnyWay(const media::GrayPicture& gray)
{
    // The reader's pass over a scaled-down copy merges its finds with an
    // assertion that aborts the process when a bar code turns up at both
    // sizes (Debian builds keep assertions): read at full size only.
    const auto standard = ZXing::DecodeHints().setTryDownscale(false);
    std::vector<Found> found = readOnce(gray, standard);
    if (!found.empty())
        return found;
    auto globalHistogram = standard;
    globalHistogram.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    found = readOnce(gray, globalHistogram);
    if (!found.empty())
        return found;
    return readOnce(media::inverted(gray), standard);
}

} // namespace

std::optional<std::string> Code::url() const
{
    const auto parsed = url::parse(text);
    if (!parsed || !parsed->scheme || !parsed->host || parsed->host->empty())
        return std::nullopt;
    const std::string scheme = quillmere::text::lowercased(*parsed->scheme);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    return text;
}

std::vector<Code> read(const Bitmap& picture)
{
    const media::GrayPicture gray = media::grayOverWhite(picture);
    if (gray.pixels.empty())
        return {};
    std::vector<Found> found;
    try {
        found = readAnyWay(gray);
    } catch (const std::exception&) {
        return {};
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.box.minY() != b.box.minY())
            return a.box.minY() < b.box.minY();
        return a.box.minX() < b.box.minX();
    });
    std::vector<Code> codes;
    std::set<std::string> seen;
    for (auto& item : found) {
        if (item.text.empty() || !seen.insert(item.text).second)
            continue;
        codes.push_back(Code{std::move(item.text), item.box});
    }
    return codes;
}

bool warmUp()
{
    constexpr const char* word = "quillmere";
    const auto picture = media::drawCode(word, media::Symbology::qr, 4, 16);
    if (!picture)
        return false;
    const auto codes = read(*picture);
    return std::any_of(codes.begin(), codes.end(), [&](const Code& code) { return code.text == word; });
}

} // namespace quillmere::CodeReader
