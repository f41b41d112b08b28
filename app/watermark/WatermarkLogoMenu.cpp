#include "app/watermark/WatermarkLogoMenu.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/kit/MenuAction.h"
#include "app/watermark/WatermarkActions.h"
#include "platform/desktop/SymbolImages.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace quillmere {

namespace {

// The logo itself, fitted into the button's icon square.
QIcon logoIcon(const QImage& logo, QSize square)
{
    QPixmap canvas(square);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage fitted = logo.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint((square.width() - fitted.width()) / 2, (square.height() - fitted.height()) / 2), fitted);
    return QIcon(canvas);
}

} // namespace

WatermarkLogoMenu::WatermarkLogoMenu(Preferences& preferences, Set set, QWidget* parent)
    : QToolButton(parent)
    , preferences_(preferences)
    , set_(std::move(set))
{
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* items = new QMenu(this);
    setMenu(items);
    connect(items, &QMenu::aboutToShow, this, &WatermarkLogoMenu::rebuild);
    connect(&Localization::shared(), &Localization::changed, this, [this] { retitle(); });
    retitle();
    showLabel();
}

void WatermarkLogoMenu::setLogo(const std::optional<std::string>& logo)
{
    if (logo == logo_)
        return;
    logo_ = logo;
    showLabel();
}

void WatermarkLogoMenu::retitle()
{
    setToolTip(L("Logo beside the words (a transparent PNG works best)"));
    setAccessibleName(L("Logo"));
}

void WatermarkLogoMenu::showLabel()
{
    // A logo whose picture is missing shows the symbol, yet stays set.
    const auto picture = logo_ ? WatermarkLogos::image(*logo_) : std::nullopt;
    setIcon(picture ? logoIcon(*picture, iconSize()) : desktop::systemSymbol("photo.badge.plus"));
    setProperty("showsLogo", picture.has_value());
}

void WatermarkLogoMenu::rebuild()
{
    QMenu& items = *menu();
    items.clear();
    MenuAction::addItem(items, logo_ ? L("Replace Logo…") : L("Choose Logo…"), [this] { chooseLogo(); });
    if (logo_)
        MenuAction::addItem(items, L("Remove Logo"), [this] { removeLogo(); });
}

void WatermarkLogoMenu::chooseLogo()
{
    const auto name = WatermarkActions::chooseLogo();
    if (!name)
        return;
    set_(name);
    WatermarkActions::cleanUpLogos(preferences_);
}

void WatermarkLogoMenu::removeLogo()
{
    set_(std::nullopt);
    WatermarkActions::cleanUpLogos(preferences_);
}

} // namespace quillmere
