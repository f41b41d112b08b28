#include "app/shelf/ShelfSmallViews.h"

#include "app/base/L.h"
#include "app/clipboard/ClipTitle.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/DecorativeEffects.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfText.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/SymbolImages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quillmere {

namespace {



} // namespace

void paintPinnedDivider(QPainter& painter, const QRectF& rect, effects::SoftShadow& glow)
{
    const QColor yellow(255, 214, 10);
    const double total = 12 + 6 + 130;
    const double top = rect.center().y() - total / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    shelftext::paintSymbol(painter, "pin.fill", QRectF(rect.center().x() - 6, top, 12, 12), shelftext::withAlpha(yellow, 0.8));
    const QRectF line(rect.center().x() - 1, top + 18, 2, 130);
    QPainterPath capsule;
    capsule.addRoundedRect(line, 1, 1);
    // The same shape wherever the divider stands, so its glow is drawn once.
    painter.translate(line.topLeft());
    glow.paint(painter, capsule.translated(-line.topLeft()), shelftext::withAlpha(yellow, 0.6), 6, QPointF());
    painter.translate(-line.topLeft());
    QLinearGradient fade(line.topLeft(), line.bottomLeft());
    fade.setColorAt(0, shelftext::withAlpha(yellow, 0));
    fade.setColorAt(0.5, shelftext::withAlpha(yellow, 0.7));
    fade.setColorAt(1, shelftext::withAlpha(yellow, 0));
    painter.fillPath(capsule, fade);
    painter.restore();
}

PeekRow::PeekRow(ClipboardService& service, Localization& localization, QWidget* parent)
    : QWidget(parent), service_(service), localization_(localization)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ticker_.setInterval(16);
    connect(&ticker_, &QTimer::timeout, this, [this] {
        update();
        if (effects::referenceSeconds() - bounceStart_ > 0.6)
            ticker_.stop();
    });
    connect(&ShelfImages::shared(), &ShelfImages::finished, this, [this](std::int64_t id) {
        if (item_ && item_->id == id)
            update();
    });
}

void PeekRow::setItem(const ClipItem& item)
{
    const bool fresh = !item_ || item_->id != item.id;
    item_ = item;
    if (fresh) {
        bounceStart_ = effects::referenceSeconds();
        ticker_.start();
    }
    update();
}

void PeekRow::setHistoryChord(std::optional<QString> chord)
{
    chord_ = std::move(chord);
    update();
}

QString PeekRow::hint() const
{
    if (!chord_ || chord_->isEmpty())
        return localizedString(localization_, "Copied", {});
    return localizedString(localization_, "Copied · %@ to open", {*chord_});
}

void PeekRow::paintEvent(QPaintEvent*)
{
    if (!item_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ClipLook look = ClipLook::of(*item_);
    const QColor tint = looks::accent(look);
    const QRectF tile(0, height() / 2.0 - 17, 34, 34);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 9, 9);
    painter.save();
    painter.setClipPath(tileShape);
    if (item_->kind == ClipKind::image) {
        QImage picture = ShelfImages::shared().cached(*item_, ShelfImages::peekPixels);
        if (picture.isNull())
            picture = ShelfImages::shared().load(*item_, service_.store().payloadFolder(), ShelfImages::peekPixels);
        if (!picture.isNull()) {
            const QSizeF fill = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(tile.center().x() - fill.width() / 2, tile.center().y() - fill.height() / 2,
                                     fill.width(), fill.height()),
                              picture);
        }
    } else if (std::holds_alternative<ClipLook::RGBA>(look.value)) {
        painter.fillRect(tile, tint);
    } else {
        painter.fillRect(tile, shelftext::withAlpha(tint, 0.25));
        shelftext::paintSymbol(painter, looks::symbol(look), QRectF(tile.center().x() - 8, tile.center().y() - 8, 16, 16), tint);
    }
    painter.restore();

    const double checkSize = 18;
    const double elapsed = effects::referenceSeconds() - bounceStart_;
    const double bounce = elapsed < 0.5 ? 1 + 0.25 * std::sin(elapsed / 0.5 * std::numbers::pi) : 1;
    const QPointF checkCentre(width() - checkSize / 2, height() / 2.0);
    painter.save();
    painter.translate(checkCentre);
    painter.scale(bounce, bounce);
    shelftext::paintSymbol(painter, "checkmark.circle.fill", QRectF(-checkSize / 2, -checkSize / 2, checkSize, checkSize), tint);
    painter.restore();

    const double left = tile.right() + 10;
    const double textWidth = std::max(0.0, width() - checkSize - 10 - left);
    const QFont titleFont = shelftext::font(12.5, shelftext::semibold, this);
    const QFont hintFont = shelftext::font(10.5, shelftext::regular, this);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double total = titleHeight + 1 + QFontMetricsF(hintFont).height();
    const double top = height() / 2.0 - total / 2;
    shelftext::paintLine(painter, QPointF(left, top), textWidth, clipTitle(*item_), titleFont, Qt::white);
    shelftext::paintLine(painter, QPointF(left, top + titleHeight + 1), textWidth, hint(), hintFont,
                         shelftext::withAlpha(Qt::white, 0.5));
}

EmptyShelf::EmptyShelf(Localization& localization, QWidget* parent) : QWidget(parent), localization_(localization)
{
    ticker_.setInterval(33);
    // Only the icon moves.
    connect(&ticker_, &QTimer::timeout, this, [this] { update(iconArea().toAlignedRect()); });
}

QRectF EmptyShelf::iconArea() const
{
    const double top = height() / 2.0 - contentHeight() / 2;
    return QRectF(width() / 2.0 - iconSize / 2 - 1, top - 5, iconSize + 2, iconSize + 10);
}

double EmptyShelf::contentHeight() const
{
    const QFont titleFont = shelftext::font(14, shelftext::semibold, this);
    const QFont subtitleFont = shelftext::font(11, shelftext::regular, this);
    return iconSize + 10 + QFontMetricsF(titleFont).height() + 10 + QFontMetricsF(subtitleFont).height();
}

const QImage& EmptyShelf::icon()
{
    const double ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1@%2").arg(QLatin1String(symbol())).arg(ratio);
    if (iconKey_ != key) {
        // The symbol's coverage filled with a cyan-to-purple gradient.
        QImage mask = desktop::symbolImage(symbol(), (QSizeF(iconSize, iconSize) * ratio).toSize(), Qt::white);
        {
            QPainter tint(&mask);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QLinearGradient gradient(QPointF(0, 0), QPointF(mask.width(), mask.height()));
            gradient.setColorAt(0, QColor(50, 215, 255));
            gradient.setColorAt(1, QColor(175, 82, 222));
            tint.fillRect(mask.rect(), gradient);
        }
        mask.setDevicePixelRatio(ratio);
        icon_ = mask;
        iconKey_ = key;
    }
    return icon_;
}

void EmptyShelf::setSearching(bool searching)
{
    if (searching_ == searching)
        return;
    searching_ = searching;
    update();
}

QString EmptyShelf::title() const
{
    return localizedString(localization_, searching_ ? "Nothing matches" : "Copy something — it lands here", {});
}

QString EmptyShelf::subtitle() const
{
    return localizedString(localization_,
                           searching_ ? "Words in images count too." : "Text, links, code, colours, images and files.", {});
}

double EmptyShelf::bob(double seconds)
{
    // Eased both ways: +4 at rest, −4 after 1.8 s, back after 3.6 s.
    const double phase = std::fmod(std::max(seconds, 0.0), 3.6) / 1.8;
    const double x = phase <= 1 ? phase : 2 - phase;
    const double eased = x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
    return 4 - 8 * eased;
}

void EmptyShelf::showEvent(QShowEvent*)
{
    shownAt_ = effects::referenceSeconds();
    ticker_.start();
}

void EmptyShelf::hideEvent(QHideEvent*)
{
    ticker_.stop();
}

void EmptyShelf::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = shelftext::font(14, shelftext::semibold, this);
    const QFont subtitleFont = shelftext::font(11, shelftext::regular, this);
    double y = height() / 2.0 - contentHeight() / 2;
    const double offset = bob(effects::referenceSeconds() - shownAt_);
    painter.drawImage(QPointF(width() / 2.0 - iconSize / 2, y + offset), icon());
    y += iconSize + 10;
    painter.setFont(titleFont);
    painter.setPen(shelftext::withAlpha(Qt::white, 0.8));
    painter.drawText(QRectF(0, y, width(), QFontMetricsF(titleFont).height()), Qt::AlignCenter, title());
    y += QFontMetricsF(titleFont).height() + 10;
    painter.setFont(subtitleFont);
    painter.setPen(shelftext::withAlpha(Qt::white, 0.45));
    painter.drawText(QRectF(0, y, width(), QFontMetricsF(subtitleFont).height()), Qt::AlignCenter, subtitle());
}

} // namespace quillmere
