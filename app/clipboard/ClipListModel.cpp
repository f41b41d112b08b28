#include "app/clipboard/ClipListModel.h"

#include "app/clipboard/ClipTitle.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/Thumbnails.h"
#include "core/history/ClipStore.h"

#include <algorithm>

namespace quillmere {

ClipListModel::ClipListModel(ClipboardViewModel& model, Thumbnails& thumbnails, QObject* parent)
    : QAbstractListModel(parent), model_(model), thumbnails_(thumbnails), shownSelection_(model.selectedID())
{
    connect(&model_, &ClipboardViewModel::itemsChanged, this, [this] {
        beginResetModel();
        shownSelection_ = model_.selectedID();
        endResetModel();
    });
    connect(&model_, &ClipboardViewModel::selectedIDChanged, this, [this] {
        const auto before = std::exchange(shownSelection_, model_.selectedID());
        if (before)
            repaint(*before);
        if (shownSelection_)
            repaint(*shownSelection_);
    });
    connect(&thumbnails_, &Thumbnails::finished, this, [this](std::int64_t id, bool ok) {
        if (ok)
            repaint(id);
    });
}

int ClipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(model_.items().size());
}

const ClipItem& ClipListModel::item(int row) const
{
    return model_.items().at(std::size_t(row));
}

std::optional<int> ClipListModel::row(std::int64_t id) const
{
    const auto& items = model_.items();
    const auto found = std::ranges::find(items, id, &ClipItem::id);
    if (found == items.end())
        return std::nullopt;
    return int(found - items.begin());
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ClipItem& clip = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return clipTitle(clip);
    case idRole: return qint64(clip.id);
    case selectedRole: return model_.selectedID() == clip.id;
    default: return {};
    }
}

QImage ClipListModel::thumbnail(int row) const
{
    return thumbnails_.load(item(row), model_.service().store().payloadFolder());
}

void ClipListModel::repaint(std::int64_t id)
{
    if (const auto found = row(id)) {
        const QModelIndex at = index(*found);
        emit dataChanged(at, at);
    }
}

} // namespace quillmere
