#include "app/selftest/QrPage.h"

#include "app/selftest/SelfTestPictures.h"
#include "platform/media/CodePicture.h"

#include <QColorSpace>
#include <QPainter>

#include <cstring>

namespace quillmere::SelfTest {

std::optional<QImage> qrPage()
{
    const auto code = media::drawCode(sampleLink, media::Symbology::qr, 12, 0);
    if (!code || code->empty())
        return std::nullopt;
    QImage codePicture(code->width, code->height, QImage::Format_RGBA8888);
    if (codePicture.isNull())
        return std::nullopt;
    for (int y = 0; y < code->height; ++y)
        std::memcpy(codePicture.scanLine(y), code->row(y), code->rowBytes());

    QImage page(600, 500, QImage::Format_RGBA8888_Premultiplied);
    if (page.isNull())
        return std::nullopt;
    page.setColorSpace(QColorSpace::SRgb);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(fromBottomLeft(QRectF(150, 100, code->width, code->height), page.height()), codePicture);
    painter.end();
    return page;
}

} // namespace quillmere::SelfTest
