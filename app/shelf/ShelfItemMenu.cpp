#include "app/shelf/ShelfItemMenu.h"

#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/CollectionMenus.h"
#include "app/clipboard/PasteAsMenu.h"
#include "app/clipboard/SmartActionsMenu.h"
#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace quillmere {

namespace ShelfItemMenu {

void fill(QMenu& menu, const ClipItem& item, ShelfActions& actions, Localization& localization)
{
    const auto text = [&](const char* key) { return localizedString(localization, key, {}); };
    ClipboardViewModel& model = actions.model();
    menu.addAction(text("Paste"), [&actions, item] { actions.pasteCard(item, false); });
    QAction* plain = menu.addAction(text("Paste as Plain Text"), [&actions, item] { actions.pasteCard(item, true); });
    plain->setEnabled(item.kind != ClipKind::image && item.kind != ClipKind::files);
    if (QMenu* pasteAs = PasteAsMenu::make(item, model, localization, &menu))
        menu.addMenu(pasteAs);
    SmartActionsMenu::addEntries(menu, item, model.service(), localization);
    menu.addAction(text("Copy"), [&actions, item] { actions.copy(item); });
    menu.addMenu(CollectionMenu::make(item, model, localization, &menu));
    menu.addSeparator();
    menu.addAction(text("Preview"), [&actions, item] { actions.preview(item); });
    if (item.kind == ClipKind::image) {
        menu.addAction(text("Annotate"), [&actions, item] { actions.annotate(item); });
        if (item.ocrText && !item.ocrText->empty())
            menu.addAction(text("Copy Text in Image"), [&actions, item] { actions.copyTextInImage(item); });
    }
    menu.addAction(text(item.pinned ? "Unpin" : "Pin"), [&actions, item] { actions.togglePinned(item); });
    menu.addSeparator();
    QAction* remove = menu.addAction(text("Delete"), [&actions, item] { actions.deleteCard(item); });
    remove->setProperty("destructive", true);
}

QMenu* make(const ClipItem& item, ShelfActions& actions, Localization& localization, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(*menu, item, actions, localization);
    return menu;
}

} // namespace ShelfItemMenu

std::vector<ShelfHint> shelfHints(const ClipboardViewModel& model, bool quickLook, Localization& localization)
{
    const auto text = [&](const char* key) { return localizedString(localization, key, {}); };
    std::vector<ShelfHint> hints;
    hints.push_back({QStringLiteral("← →"), text("choose"), {}});
    const bool pastes = model.canPasteDirectly() && model.preferences().pasteDirectly();
    const auto keys = [&](desktop::ModifierFlags modifiers, int keyCode, std::string_view key = {}) {
        return chordText(modifiers, keyCode, key, localization);
    };
    using namespace desktop;
    hints.push_back({keys(0, keycode::returnKey), text(pastes ? "paste" : "copy"), {}});
    if (const auto selected = model.selected()) {
        if (selected->kind == ClipKind::text)
            hints.push_back({keys(modifier::shift, keycode::returnKey), text("plain text"), {}});
        else if (selected->kind == ClipKind::image)
            hints.push_back({keys(modifier::shift, keycode::returnKey), text("Annotate"), {}});
    }
    hints.push_back({quickLook ? QStringLiteral("↑") : QStringLiteral("↓"), text(quickLook ? "close preview" : "preview"), {}});
    hints.push_back({keys(modifier::command, keycode::p, "p"), text("pin"), {}});
    hints.push_back({keys(modifier::command, keycode::deleteKey), text("delete"), {}});
    hints.push_back({QStringLiteral(" ") + keys(0, keycode::tab), text("type"), std::string("arrow.right.to.line")});
    hints.push_back({keys(modifier::command, keycode::h, "h"), text("all history"), {}});
    hints.push_back({keys(0, keycode::escape), text("close"), {}});
    return hints;
}

namespace {

struct HintMetrics {
    QFont keyFont;
    QFont labelFont;
};

HintMetrics hintMetrics(const QWidget* widget)
{
    return {shelftext::font(10, shelftext::bold, widget), shelftext::font(10.5, shelftext::medium, widget)};
}

double keyWidth(const ShelfHint& hint, const HintMetrics& metrics)
{
    const double symbol = hint.symbol ? QFontMetricsF(metrics.keyFont).height() * 0.9 : 0;
    return symbol + QFontMetricsF(metrics.keyFont).horizontalAdvance(hint.key) + 10;
}

} // namespace

ShelfHints::ShelfHints(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShelfHints::setHints(std::vector<ShelfHint> hints, const ShelfAnimation& animation)
{
    if (hints == hints_)
        return;
    const double now = MenuBarClock::shared().now();
    previous_ = std::exchange(hints_, std::move(hints));
    fade_ = Tween{0, 1, now, animation};
    updateGeometry();
    update();
}

double ShelfHints::mix(double now) const
{
    return std::clamp(fade_.value(now), 0.0, 1.0);
}

void ShelfHints::finishAnimations()
{
    fade_ = Tween{1, 1, fade_.start, {}};
    update();
}

double ShelfHints::rowWidth(const std::vector<ShelfHint>& hints) const
{
    const HintMetrics metrics = hintMetrics(this);
    double width = 0;
    for (const ShelfHint& hint : hints)
        width += keyWidth(hint, metrics) + 4 + QFontMetricsF(metrics.labelFont).horizontalAdvance(hint.label) + 16;
    return std::max(0.0, width - 16);
}

QSize ShelfHints::sizeHint() const
{
    const HintMetrics metrics = hintMetrics(this);
    return QSize(int(std::ceil(rowWidth(hints_))), int(std::ceil(QFontMetricsF(metrics.keyFont).height() + 3)));
}

void ShelfHints::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double in = mix(MenuBarClock::shared().now());
    if (in < 1) {
        painter.setOpacity(1 - in);
        paintRow(painter, previous_);
        painter.setOpacity(in);
        paintRow(painter, hints_);
        return;
    }
    // At rest the row is repainted only for the light moving beneath it.
    QString look;
    for (const ShelfHint& hint : hints_)
        look += hint.key + QChar(1) + hint.label + QChar(1) + QString::fromStdString(hint.symbol.value_or("")) + QChar(2);
    drawing_.paint(painter, size(), look, [this](QPainter& picture) { paintRow(picture, hints_); });
}

void ShelfHints::paintRow(QPainter& painter, const std::vector<ShelfHint>& hints) const
{
    const HintMetrics metrics = hintMetrics(this);
    const QFontMetricsF keys(metrics.keyFont);
    const QFontMetricsF labels(metrics.labelFont);
    double x = (width() - rowWidth(hints)) / 2;
    const double tileHeight = keys.height() + 3;
    const double top = (height() - tileHeight) / 2;
    QColor tile(255, 255, 255, 26), keyColour(255, 255, 255, 178), labelColour(255, 255, 255, 102);
    for (const ShelfHint& hint : hints) {
        const double w = keyWidth(hint, metrics);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile);
        painter.drawRoundedRect(QRectF(x, top, w, tileHeight), 4, 4);
        double textX = x + 5;
        if (hint.symbol) {
            const double size = keys.height() * 0.9;
            symbols_.paint(painter, *hint.symbol, QRectF(textX, top + (tileHeight - size) / 2, size, size), keyColour);
            textX += size;
        }
        painter.setFont(metrics.keyFont);
        painter.setPen(keyColour);
        painter.drawText(QPointF(textX, top + 1.5 + keys.ascent()), hint.key);
        x += w + 4;
        painter.setFont(metrics.labelFont);
        painter.setPen(labelColour);
        painter.drawText(QPointF(x, top + (tileHeight - labels.height()) / 2 + labels.ascent()), hint.label);
        x += labels.horizontalAdvance(hint.label) + 16;
    }
}

} // namespace quillmere
