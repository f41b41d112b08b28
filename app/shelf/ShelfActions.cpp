#include "app/shelf/ShelfActions.h"

#include "app/clipboard/ClipRowMenu.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/shelf/ShelfState.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"

#include <QFile>
#include <QUrl>

#include <algorithm>

namespace quillmere {

std::optional<ClipItem> ShelfActions::loaded(std::int64_t id)
{
    if (model_.loading())
        model_.reload(false);
    const auto& items = model_.items();
    const auto found = std::ranges::find(items, id, &ClipItem::id);
    if (found == items.end())
        return std::nullopt;
    return *found;
}

void ShelfActions::choose(const ClipItem& item)
{
    selectionAnimation_ = defaultAnimation;
    model_.setSelectedID(item.id);
    selectionAnimation_ = {};
}

void ShelfActions::pasteCard(const ClipItem& item, bool plain)
{
    const std::optional<ClipItem> current = loaded(item.id);
    if (!current)
        return;
    model_.setSelectedID(current->id);
    model_.onPaste(*current, plain);
}

void ShelfActions::togglePinned(const ClipItem& item)
{
    model_.service().setPinned(item.id, !item.pinned);
}

void ShelfActions::copy(const ClipItem& item)
{
    model_.service().copyToPasteboard(item, false);
}

void ShelfActions::preview(const ClipItem& item)
{
    model_.setSelectedID(item.id);
    state_.setQuickLook(true, ShelfAnimation::spring(0.5, 1));
}

void ShelfActions::annotate(const ClipItem& item)
{
    model_.editImage(item);
}

void ShelfActions::copyTextInImage(const ClipItem& item)
{
    if (!item.ocrText || item.ocrText->empty())
        return;
    ClipRowMenu::copyRecognizedText(item);
}

void ShelfActions::deleteCard(const ClipItem& item)
{
    if (!loaded(item.id))
        return;
    model_.setSelectedID(item.id);
    model_.deleteSelected();
}

std::unique_ptr<QMimeData> ShelfActions::dragData(const ClipItem& item) const
{
    auto data = std::make_unique<QMimeData>();
    switch (item.kind) {
    case ClipKind::image: {
        if (!item.imagePath)
            break;
        const std::filesystem::path file = model_.service().store().payloadURL(*item.imagePath);
        QFile png(QString::fromStdString(file.string()));
        if (!png.open(QIODevice::ReadOnly))
            break;
        data->setUrls({QUrl::fromLocalFile(png.fileName())});
        data->setData(QStringLiteral("image/png"), png.readAll());
        break;
    }
    case ClipKind::files: {
        const auto urls = item.fileURLs();
        if (!urls.empty())
            data->setUrls({QUrl::fromLocalFile(QString::fromStdString(urls.front().string()))});
        break;
    }
    case ClipKind::link: {
        const QString trimmed = QString::fromStdString(item.text).trimmed();
        const QUrl url(trimmed, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            data->setUrls({url});
        data->setText(trimmed);
        break;
    }
    case ClipKind::text: data->setText(QString::fromStdString(item.text)); break;
    }
    return data;
}

} // namespace quillmere
