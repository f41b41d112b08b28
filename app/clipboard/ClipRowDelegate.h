#pragma once

#include "app/clipboard/RowTexts.h"

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace quillmere {

class AppIcons;
class Localization;
struct ClipItem;

namespace desktop {
class Workspace;
}

// Paints one history row of a ClipListModel at a fixed height: the clip's
// picture, its title over its meta line, a pin for pinned clips and the
// Ctrl+1…Ctrl+9 chord of the first nine rows; accent background when selected.
class ClipRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int iconSide = 34;
    static constexpr int horizontalInset = 8;
    static constexpr int verticalInset = 5;
    static constexpr int rowHeight = iconSide + 2 * verticalInset;
    static constexpr int chords = 9;

    ClipRowDelegate(AppIcons& icons, desktop::Workspace& workspace, Localization& localization,
                    QObject* parent = nullptr);

    // The moment the meta lines count from (tests fix it).
    std::function<double()> now;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture of a row without a thumbnail: a file's icon, the source
    // application's icon, else null (the kind's symbol is drawn instead).
    QIcon iconOf(const ClipItem& item) const;
    // The symbol drawn for a kind when no picture is had.
    static const char* symbolOf(const ClipItem& item);

private:
    void paintIcon(QPainter* painter, const QRect& frame, const QModelIndex& index, const QColor& foreground) const;
    // Symbols are drawn from their vector pictures once per look.
    QPixmap symbol(const char* name, double points, const QColor& colour, double ratio) const;

    AppIcons& icons_;
    desktop::Workspace& workspace_;
    mutable RowTexts texts_;
    mutable QHash<QString, QIcon> fileIcons_;
    mutable QHash<QString, QPixmap> symbols_;
};

} // namespace quillmere
