#include "app/clipboard/ClipRowDelegate.h"

#include "app/base/ShortcutText.h"
#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipListModel.h"
#include "core/history/ClipItem.h"
#include "core/support/Dates.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {

QFont systemFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ClipRowDelegate::ClipRowDelegate(AppIcons& icons, desktop::Workspace& workspace, Localization& localization,
                                 QObject* parent)
    : QStyledItemDelegate(parent), now([] { return dates::now(); }), icons_(icons), workspace_(workspace),
      texts_(icons, localization)
{
}

QSize ClipRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 300, rowHeight};
}

const char* ClipRowDelegate::symbolOf(const ClipItem& item)
{
    switch (item.kind) {
    case ClipKind::link: return "link";
    case ClipKind::image: return "photo";
    case ClipKind::files: return "doc";
    case ClipKind::text: return "text.alignleft";
    }
    return "text.alignleft";
}

QIcon ClipRowDelegate::iconOf(const ClipItem& item) const
{
    if (item.kind == ClipKind::files) {
        const auto paths = item.fileURLs();
        if (!paths.empty()) {
            const QString path = QString::fromStdString(paths.front().string());
            auto cached = fileIcons_.find(path);
            if (cached == fileIcons_.end())
                cached = fileIcons_.insert(path, workspace_.iconForFile(path));
            return *cached;
        }
    }
    if (item.kind == ClipKind::image && item.imagePath)
        return {};
    return icons_.icon(item.app);
}

QPixmap ClipRowDelegate::symbol(const char* name, double points, const QColor& colour, double ratio) const
{
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(name)).arg(points).arg(colour.rgba()).arg(ratio);
    auto found = symbols_.find(key);
    if (found == symbols_.end())
        found = symbols_.insert(key, desktop::symbolPixmap(name, points, colour, ratio));
    return *found;
}

void ClipRowDelegate::paintIcon(QPainter* painter, const QRect& frame, const QModelIndex& index,
                                const QColor& foreground) const
{
    const auto* model = qobject_cast<const ClipListModel*>(index.model());
    const ClipItem& item = model->item(index.row());
    if (item.kind == ClipKind::image && item.imagePath) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(frame), 5, 5);
        const QImage thumbnail = model->thumbnail(index.row());
        if (thumbnail.isNull()) {
            painter->fillPath(rounded, withAlpha(foreground, 0.1));
            return;
        }
        // Fills the square, the overflow cut off, as the picture's aspect is kept.
        const QSizeF filled = QSizeF(thumbnail.size()).scaled(QSizeF(frame.size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF(frame.center()) - QPointF(filled.width(), filled.height()) / 2 + QPointF(0.5, 0.5),
                            filled);
        painter->save();
        painter->setClipPath(rounded);
        painter->drawImage(target, thumbnail);
        painter->restore();
        return;
    }
    if (const QIcon icon = iconOf(item); !icon.isNull()) {
        icon.paint(painter, frame);
        return;
    }
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap kind = symbol(symbolOf(item), 16, foreground, ratio);
    const QSizeF side = QSizeF(kind.size()) / ratio;
    painter->drawPixmap(QRectF(QPointF(frame.center()) - QPointF(side.width(), side.height()) / 2 + QPointF(0.5, 0.5), side),
                        kind, QRectF(kind.rect()));
}

void ClipRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ClipListModel*>(index.model());
    if (!model)
        return;
    const ClipItem& item = model->item(index.row());
    const bool selected = index.data(ClipListModel::selectedRole).toBool();
    const QPalette& palette = option.palette;
    const QColor foreground = selected ? QColor(Qt::white) : palette.color(QPalette::Text);
    const QColor secondary = selected ? withAlpha(Qt::white, 0.8) : withAlpha(palette.color(QPalette::Text), 0.55);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect = option.rect;
    if (selected) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect), 7, 7);
        painter->fillPath(background, palette.color(QPalette::Highlight));
    }

    const QRect content = rect.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    const QRect iconFrame(content.left(), content.top() + (content.height() - iconSide) / 2, iconSide, iconSide);
    paintIcon(painter, iconFrame, index, foreground);

    // From the right edge: the chord, then the pin, 10 apart.
    int right = content.right() + 1;
    if (index.row() < chords) {
        const QFont chordFont = systemFont(option.font, 10, QFont::Medium);
        const QString chord = chordText(desktop::modifier::command, -1, std::to_string(index.row() + 1));
        const int width = QFontMetrics(chordFont).horizontalAdvance(chord);
        painter->setFont(chordFont);
        painter->setPen(secondary);
        painter->drawText(QRect(right - width, content.top(), width, content.height()), Qt::AlignVCenter | Qt::AlignRight,
                          chord);
        right -= width + 10;
    }
    if (item.pinned) {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pin = symbol("pin.fill", 10, foreground, ratio);
        const QSizeF side = QSizeF(pin.size()) / ratio;
        painter->drawPixmap(QRectF(QPointF(right - side.width(), content.center().y() - side.height() / 2 + 0.5), side),
                            pin, QRectF(pin.rect()));
        right -= int(side.width()) + 10;
    }

    // The title ends before a flexible space of at least 4 and its spacing.
    const int left = iconFrame.right() + 1 + 10;
    const int width = std::max(0, right - 14 - left);
    const QFont titleFont = systemFont(option.font, 13);
    const QFont metaFont = systemFont(option.font, 11);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics metaMetrics(metaFont);
    const int textHeight = titleMetrics.height() + 2 + metaMetrics.height();
    const int top = content.top() + (content.height() - textHeight) / 2;
    const RowTexts::Lines& lines = texts_.lines(item, now(), width, titleFont, metaFont);
    painter->setFont(titleFont);
    painter->setPen(foreground);
    painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, lines.title);
    painter->setFont(metaFont);
    painter->setPen(secondary);
    painter->drawText(QRect(left, top + titleMetrics.height() + 2, width, metaMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, lines.meta);
    painter->restore();
}

} // namespace quillmere
