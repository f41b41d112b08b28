#pragma once

#include "app/clipboard/ClipboardViewModel.h"
#include "app/shelf/ShelfState.h"
#include "core/history/ClipStore.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <QBuffer>
#include <QImage>

#include <string>

namespace quillmere::testing {

// A real history, the shelf's view model over it and a fresh shelf state.
struct ShelfFixture : HistoryFixture {
    ClipboardViewModel model{*service, preferences};
    ShelfState state;

    static ClipStore::Bytes png(QSize size, QColor colour = QColor(200, 40, 60))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return ClipStore::Bytes(data.begin(), data.end());
    }

    ClipItem picture(QSize size, QColor colour = QColor(200, 40, 60))
    {
        return add(ClipKind::image, "", std::nullopt, png(size, colour));
    }

    void load()
    {
        model.reload(false);
    }
};

} // namespace quillmere::testing
