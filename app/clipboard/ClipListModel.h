#pragma once

#include "core/history/ClipItem.h"

#include <QAbstractListModel>
#include <QImage>

#include <cstdint>
#include <optional>

namespace quillmere {

class ClipboardViewModel;
class Thumbnails;

// The items of a history view model as list rows, for a list view painted
// by ClipRowDelegate. Follows the model's items and selection and repaints
// a row when its thumbnail arrives.
class ClipListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1,
        // Whether the row is the view model's selection.
        selectedRole,
    };

    ClipListModel(ClipboardViewModel& model, Thumbnails& thumbnails, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    ClipboardViewModel& viewModel() const { return model_; }
    const ClipItem& item(int row) const;
    // The row's thumbnail when cached; otherwise one is asked for and the
    // row repaints when it arrives.
    QImage thumbnail(int row) const;
    // The row of a clip id.
    std::optional<int> row(std::int64_t id) const;

private:
    void repaint(std::int64_t id);

    ClipboardViewModel& model_;
    Thumbnails& thumbnails_;
    std::optional<std::int64_t> shownSelection_;
};

} // namespace quillmere
