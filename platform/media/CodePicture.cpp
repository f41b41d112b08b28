#include "platform/media/CodePicture.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>
#include <string>

namespace quillmere::media {

namespace {

// The writer's levels run 0 to 8 for every symbology; QR maps 3 and 4 to M.
constexpr int qrLevelM = 4;

} // namespace

std::optional<Bitmap> drawCode(std::string_view text, Symbology symbology, int scale, int margin, int barHeight)
{
    if (scale < 1 || margin < 0)
        return std::nullopt;
    ZXing::BitMatrix modules;
    try {
        if (symbology == Symbology::qr) {
            auto writer = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                              .setEncoding(ZXing::CharacterSet::UTF8)
                              .setEccLevel(qrLevelM)
                              .setMargin(0);
            modules = writer.encode(std::string(text), 0, 0);
        } else {
            modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(std::string(text), 0, 1);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const bool linear = symbology != Symbology::qr;
    const int rows = linear ? 1 : modules.height();
    const int pictureWidth = modules.width() * scale + 2 * margin;
    const int codeHeight = linear ? (barHeight > 0 ? barHeight : 50 * scale) : rows * scale;
    Bitmap picture(pictureWidth, codeHeight + 2 * margin, Rgba{255, 255, 255, 255});
    for (int y = 0; y < codeHeight; ++y) {
        const int row = linear ? 0 : y / scale;
        for (int x = 0; x < modules.width() * scale; ++x) {
            if (modules.get(x / scale, row))
                picture.set(margin + x, margin + y, Rgba{0, 0, 0, 255});
        }
    }
    return picture;
}

} // namespace quillmere::media
