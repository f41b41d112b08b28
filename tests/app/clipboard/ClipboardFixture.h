#pragma once

#include "app/clipboard/Copied.h"
#include "core/support/Bitmap.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/app/base/ShellFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

namespace quillmere::testing {

// The simulated desktop afresh, private settings and helpers that put
// copies of other applications on the pasteboard.
struct ClipboardFixture {
    ShellFixture shell;
    Preferences& preferences = shell.start();

    ClipboardFixture() { desktop::SimDesktop::shared().reset(); }

    static desktop::Pasteboard& board() { return desktop::SimDesktop::shared().pasteboard(); }

    // One copy of another application: the items replace the pasteboard.
    static void copy(const std::vector<desktop::PasteboardItem>& items)
    {
        board().clearContents();
        board().writeItems(items);
    }

    static desktop::PasteboardItem item(std::vector<std::pair<std::string, QByteArray>> entries)
    {
        desktop::PasteboardItem made;
        for (auto& [type, data] : entries)
            made.setData(type, std::move(data));
        return made;
    }

    static void copyText(const std::string& text) { copy({item({{desktop::pasteboardType::string, QByteArray::fromStdString(text)}})}); }

    // Lets queued deliveries (pictures, converted HTML) arrive.
    static void deliver() { QCoreApplication::sendPostedEvents(); }

    static Bitmap picture(int width = 6, int height = 4)
    {
        Bitmap bitmap(width, height, {200, 30, 40, 255});
        bitmap.set(0, 0, {0, 0, 255, 255});
        return bitmap;
    }

    static QByteArray bytes(const CopiedBytes& data) { return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())); }
    static QByteArray pngBytes(const Bitmap& bitmap = picture()) { return bytes(image::encodePng(bitmap)); }

    static QByteArray tiffBytes(const Bitmap& bitmap = picture())
    {
        const QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, int(bitmap.rowBytes()), QImage::Format_RGBA8888);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "TIFF");
        return data;
    }
};

} // namespace quillmere::testing
